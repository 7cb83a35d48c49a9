/*
 * Passes environment values to the setter before the arguments, so with a setter that overwrites,
 * a --name=value word wins over its variable.
 */
#include "bench/bench_options.h"

#include <stdlib.h>

#include <sstream>
#include <stdexcept>

std::string ReadBenchOptions(int argc, char** argv, std::span<const EnvironmentOption> environment,
                             const OptionSetter& set) {
  for (const EnvironmentOption& option : environment) {
    const char* value = getenv(option.variable);
    if (value != nullptr && *value != '\0') set(option.name, value);
  }
  std::string program;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    const size_t equals = word.find('=');
    // For `--sizes=5,6`, equals is 7, so the name is the 5 characters "sizes" and the value "5,6".
    // A name that `set` refuses falls through to the throw below.
    if (word.starts_with("--") && equals != std::string::npos &&
        set(word.substr(2, equals - 2), word.substr(equals + 1))) {
      continue;
    }
    if (word.starts_with("-") || !program.empty()) {
      throw std::runtime_error("unknown argument " + word);
    }
    program = word;
  }
  return program;
}

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> words;
  std::istringstream in(list);
  for (std::string word; std::getline(in, word, ',');) {
    if (!word.empty()) words.push_back(word);
  }
  return words;
}
