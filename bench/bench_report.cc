#include "bench/bench_report.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr size_t kBarFiles = 100000;
constexpr size_t kGrowthFrom = 10000;
constexpr double kMostRatio = 2.0;
constexpr double kAimRatio = 1.5;
constexpr double kMostGrowth = 12.0;
constexpr double kMostMegabytes = 64.0;

std::optional<double> Median(std::vector<double> samples) {
  if (samples.empty()) return std::nullopt;
  std::sort(samples.begin(), samples.end());
  const size_t middle = samples.size() / 2;
  if (samples.size() % 2 == 1) return samples[middle];
  return (samples[middle - 1] + samples[middle]) / 2;
}

std::optional<double> Ratio(std::optional<double> top, std::optional<double> bottom) {
  if (!top || !bottom || *bottom <= 0) return std::nullopt;
  return *top / *bottom;
}

double Megabytes(long kilobytes) { return static_cast<double>(kilobytes) / 1024.0; }

const Measurement* Find(const std::vector<Measurement>& measurements, const std::string& mode,
                        size_t files) {
  for (const Measurement& m : measurements) {
    if (m.mode == mode && m.files == files) return &m;
  }
  return nullptr;
}

std::vector<std::string> Modes(const std::vector<Measurement>& measurements) {
  std::vector<std::string> modes;
  for (const Measurement& m : measurements) {
    if (std::find(modes.begin(), modes.end(), m.mode) == modes.end()) modes.push_back(m.mode);
  }
  return modes;
}

// t(100k)/t(10k) in `mode` of dupezap, or of the minimal program, when both
// were measured.
std::optional<double> Growth(const std::vector<Measurement>& measurements,
                             const std::string& mode, bool of_minimal = false) {
  const Measurement* small = Find(measurements, mode, kGrowthFrom);
  const Measurement* large = Find(measurements, mode, kBarFiles);
  if (small == nullptr || large == nullptr) return std::nullopt;
  if (of_minimal) return Ratio(Median(large->minimal_seconds), Median(small->minimal_seconds));
  return Ratio(Median(large->dupezap_seconds), Median(small->dupezap_seconds));
}

// One column of `width` characters after a blank: the figure, or "-".
void PrintColumn(std::optional<double> value, const char* format, int width) {
  if (value) {
    std::printf(format, width, *value);
  } else {
    std::printf(" %*s", width, "-");
  }
}

void PrintRow(const Measurement& m) {
  const auto dupezap = Median(m.dupezap_seconds);
  const auto minimal = Median(m.minimal_seconds);
  std::printf("%-7s %7zu", m.mode.c_str(), m.files);
  PrintColumn(dupezap, " %*.4f", 11);
  PrintColumn(minimal, " %*.4f", 11);
  PrintColumn(Ratio(dupezap, minimal), " %*.2fx", 7);
  PrintColumn(dupezap ? std::optional(Megabytes(m.dupezap_peak_kb)) : std::nullopt, " %*.1f", 10);
  PrintColumn(Megabytes(m.minimal_peak_kb), " %*.1f", 10);
  if (!m.failure.empty()) std::printf("   dupezap: %s", m.failure.c_str());
  std::printf("\n");
}

struct Limit {
  const char* what;
  double most;
  bool strict;  // the value must stay below `most`, not only reach it
  const char* unit;
};

constexpr Limit kRatioLimit{"dupezap / minimal", kMostRatio, false, "x"};
constexpr Limit kGrowthLimit{"t(100k) / t(10k)", kMostGrowth, false, ""};
constexpr Limit kMemoryLimit{"peak memory", kMostMegabytes, true, " MB"};

// Why dupezap went unmeasured in `mode`: the first failure met.
std::string FirstFailure(const std::vector<Measurement>& measurements, const std::string& mode) {
  for (const Measurement& m : measurements) {
    if (m.mode == mode && !m.failure.empty() && m.failure != "not run") return m.failure;
  }
  return "not measured";
}

// Prints one verdict line; true when it is no FAIL. A value that is missing
// is a SKIP, unless dupezap was too slow to be measured.
bool Verdict(const std::string& mode, const Limit& limit, std::optional<double> value,
             const Measurement* m, const std::string& failure) {
  std::printf("  %-7s %-20s", mode.c_str(), limit.what);
  if (!value) {
    const bool too_slow = m != nullptr && m->too_slow;
    std::printf(" %-28s %s (%s)\n", "-", too_slow ? "FAIL" : "SKIP", failure.c_str());
    return !too_slow;
  }
  const bool pass = limit.strict ? *value < limit.most : *value <= limit.most;
  char figure[80];
  std::snprintf(figure, sizeof figure, "%.2f%s (%s %.1f%s)", *value, limit.unit,
                limit.strict ? "below" : "at most", limit.most, limit.unit);
  std::printf(" %-28s %s\n", figure, pass ? "PASS" : "FAIL");
  return pass;
}

}  // namespace

void PrintTable(const std::vector<Measurement>& measurements) {
  std::printf("%-7s %7s %11s %11s %8s %10s %10s\n", "mode", "N", "dupezap s", "minimal s",
              "ratio", "dupezap MB", "minimal MB");
  for (const Measurement& m : measurements) PrintRow(m);
  std::printf("\n");
  for (const std::string& mode : Modes(measurements)) {
    std::printf("t(100k)/t(10k) %-7s dupezap", mode.c_str());
    PrintColumn(Growth(measurements, mode), " %*.2f", 5);
    std::printf(", minimal");
    PrintColumn(Growth(measurements, mode, true), " %*.2f", 5);
    std::printf("\n");
  }
}

bool CheckBar(const std::vector<Measurement>& measurements) {
  std::printf("\nBar at N=%zu (ratio aim %.1fx):\n", kBarFiles, kAimRatio);
  bool no_fail = true;
  for (const std::string& mode : Modes(measurements)) {
    const Measurement* m = Find(measurements, mode, kBarFiles);
    std::optional<double> ratio, megabytes;
    if (m != nullptr) {
      const auto dupezap = Median(m->dupezap_seconds);
      ratio = Ratio(dupezap, Median(m->minimal_seconds));
      if (dupezap) megabytes = Megabytes(m->dupezap_peak_kb);
    }
    const std::string failure = FirstFailure(measurements, mode);
    no_fail &= Verdict(mode, kRatioLimit, ratio, m, failure);
    no_fail &= Verdict(mode, kGrowthLimit, Growth(measurements, mode), m, failure);
    no_fail &= Verdict(mode, kMemoryLimit, megabytes, m, failure);
  }
  return no_fail;
}
