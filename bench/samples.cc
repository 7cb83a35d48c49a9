/*
 * Collects run figures in parallel vectors and takes medians on a by-value copy, so sorting leaves
 * the recorded order alone.
 */
#include "bench/samples.h"

#include <algorithm>
#include <utility>

void Samples::Add(const ChildResult& result) {
  wall.push_back(result.seconds);
  user.push_back(result.user_seconds);
  system.push_back(result.system_seconds);
  peak_kb = std::max(peak_kb, result.peak_kb);
}

std::optional<double> Median(std::vector<double> samples) {
  if (samples.empty()) return std::nullopt;
  std::sort(samples.begin(), samples.end());
  const size_t middle = samples.size() / 2;
  if (samples.size() % 2 == 1) return samples[middle];
  // For 1, 2, 4, 9, `middle` is 2: (2 + 4) / 2 = 3.
  return (samples[middle - 1] + samples[middle]) / 2;
}
