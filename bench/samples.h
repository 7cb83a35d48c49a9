// The timed runs of one program in a benchmark (its wall, user and system
// times, run by run, and its highest peak of resident memory) and their
// median, shared by the benchmark's drivers.
#pragma once

#include <optional>
#include <vector>

#include "bench/timed_child.h"

struct Samples {
  std::vector<double> wall, user, system;  // seconds, one of each per run
  long peak_kb = 0;                        // the highest of its runs

  // Adds one run's times, and its peak when that is the highest yet.
  void Add(const ChildResult& result);
};

// The median of `samples`; none when there are none.
std::optional<double> Median(std::vector<double> samples);
