// The benchmark's figures and what it prints of them: the table of medians
// and peaks, the growth from 10,000 to 100,000 files, and the bar.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The timed runs of one mode at one size.
struct Measurement {
  std::string mode;                  // "/Y" or "prompt"
  size_t files = 0;                  // N, files in each directory
  std::vector<double> dupezap_seconds;
  std::vector<double> minimal_seconds;
  long dupezap_peak_kb = 0;          // the highest of its runs
  long minimal_peak_kb = 0;
  std::string failure;               // why dupezap was not (fully) measured
  bool too_slow = false;             // a run of dupezap timed out, here or before
};

// Prints one line per measurement, then t(100k)/t(10k) per mode.
void PrintTable(const std::vector<Measurement>& measurements);

// Prints PASS, FAIL or SKIP for each mode's limits at 100,000 files; true
// when nothing failed.
bool CheckBar(const std::vector<Measurement>& measurements);
