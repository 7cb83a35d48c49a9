// How the benchmark's drivers read their options: each option from an
// environment variable first, then from a --name=value word, and the one
// word that is not an option, the program to measure.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

struct EnvironmentOption {
  const char* variable;  // e.g. BENCH_REPETITIONS
  const char* name;      // the option it stands for, e.g. repetitions
};

// Sets the option `name` to `value`; false when there is no such option.
using OptionSetter = std::function<bool(const std::string& name, const std::string& value)>;

// Hands `set` the value of every variable of `environment` that is set and
// not empty, then every --name=value word of argv in turn; returns the one
// other word (empty when there is none). Throws on any other word.
std::string ReadBenchOptions(int argc, char** argv, std::span<const EnvironmentOption> environment,
                             const OptionSetter& set);

// The items of a comma-separated list, empty ones left out.
std::vector<std::string> SplitList(const std::string& list);
