/*
 * Reduces the samples of each measurement to medians and peaks, prints them, and judges dupezap's
 * against fixed limits. Figures pass from the lookups through the ratios as std::optional, so a
 * missing size or an unusable divisor shows as "-" in the table and as SKIP or FAIL in the
 * verdicts, not as a made-up number. Measurements are found by file system label, mode and size,
 * and the output keeps the order in which labels and modes were first measured.
 */
#include "bench/bench_report.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// The size at which ratios and memory are judged, and the lower end of the growth. When it was not
// measured, the ratio and memory targets become SKIP, which does not count as a failure.
constexpr size_t kBarFiles = 100000;
constexpr double kMostRatioToChecked = 1.05;  // /Y, against the same calls
constexpr double kMostRatioToPipeline = 1.0;  // /Y
constexpr double kMostGrowthRatio = 1.05;     // t(1M)/t(100k) over the minimal program's
constexpr double kMostExtraMegabytes = 2.0;   // beyond the minimal program's peak

std::optional<double> Ratio(std::optional<double> top, std::optional<double> bottom) {
  // A median of 0 s gives no ratio, where dividing by it would give infinity or NaN.
  if (!top || !bottom || *bottom <= 0) return std::nullopt;
  return *top / *bottom;
}

double Megabytes(long kilobytes) { return static_cast<double>(kilobytes) / 1024.0; }

std::optional<double> Wall(const Measurement& m, Program program) {
  return Median(m.of(program).wall);
}

std::optional<double> Peak(const Measurement& m, Program program) {
  // Without a timed run peak_kb holds no measured figure, so the wall samples decide whether there
  // is one.
  if (m.of(program).wall.empty()) return std::nullopt;
  return Megabytes(m.of(program).peak_kb);
}

// The pointer leads into `measurements` and holds only while that vector is unchanged. If a size
// was measured twice, the first measurement is the one found.
const Measurement* Find(const std::vector<Measurement>& measurements,
                        const std::string& file_system, const std::string& mode, size_t files) {
  for (const Measurement& m : measurements) {
    if (m.file_system == file_system && m.mode == mode && m.files == files) return &m;
  }
  return nullptr;
}

// The distinct values of one field, in the order first met.
template <typename Field>
std::vector<std::string> Distinct(const std::vector<Measurement>& measurements, Field field) {
  std::vector<std::string> values;
  for (const Measurement& m : measurements) {
    if (std::find(values.begin(), values.end(), m.*field) == values.end()) {
      values.push_back(m.*field);
    }
  }
  return values;
}

// t(1M)/t(100k) of `program` in `mode` on `file_system`, when both were
// measured.
std::optional<double> Growth(const std::vector<Measurement>& measurements,
                             const std::string& file_system, const std::string& mode,
                             Program program) {
  const Measurement* small = Find(measurements, file_system, mode, kBarFiles);
  const Measurement* large = Find(measurements, file_system, mode, kLargeFiles);
  if (small == nullptr || large == nullptr) return std::nullopt;
  // With medians of 0.2 s at 100,000 files and 2.2 s at 1,000,000 this is 11, where purely linear
  // growth would give 10.
  return Ratio(Wall(*large, program), Wall(*small, program));
}

// One column of `width` characters after a blank: the figure, or "-".
void PrintColumn(std::optional<double> value, const char* format, int width) {
  // `format` must start with a blank and take an int width before the double, as in " %*.4f", to
  // line up with the "-" branch.
  if (value) {
    std::printf(format, width, *value);
  } else {
    std::printf(" %*s", width, "-");
  }
}

void PrintRows(const Measurement& m) {
  const auto dupezap = Wall(m, Program::kDupezap);
  for (Program program : kPrograms) {
    const Samples& s = m.of(program);
    // Mode and N stand only on dupezap's row, which kPrograms puts first; the other rows leave
    // them blank.
    if (program == Program::kDupezap) {
      std::printf("%-7s %8zu", m.mode.c_str(), m.files);
    } else {
      std::printf("%-7s %8s", "", "");
    }
    std::printf(" %-9s", ProgramName(program));
    PrintColumn(Median(s.wall), " %*.4f", 8);
    PrintColumn(Median(s.user), " %*.4f", 8);
    PrintColumn(Median(s.system), " %*.4f", 8);
    PrintColumn(Peak(m, program), " %*.1f", 8);
    if (program != Program::kDupezap) {
      PrintColumn(Ratio(dupezap, Wall(m, program)), " %*.2fx", 11);
    } else if (!m.failure.empty()) {
      std::printf("   dupezap: %s", m.failure.c_str());
    }
    std::printf("\n");
  }
}

struct Limit {
  const char* what;
  double most;  // 0: reported only
  const char* unit;
};

constexpr Limit kToChecked{"dupezap / checked", kMostRatioToChecked, "x"};
constexpr Limit kToPipeline{"dupezap / pipeline", kMostRatioToPipeline, "x"};
constexpr Limit kGrowthLimit{"growth / minimal's", kMostGrowthRatio, "x"};
constexpr Limit kMemoryLimit{"peak - minimal's", kMostExtraMegabytes, " MB"};
// A limit of 0 makes Verdict return true whatever the value, so prompt mode cannot fail the
// benchmark.
constexpr Limit kPromptToChecked{"dupezap / checked", 0, "x"};
constexpr Limit kPromptToPipeline{"dupezap / pipeline", 0, "x"};

// Why dupezap went unmeasured in `mode` on `file_system`: the first failure
// met.
std::string FirstFailure(const std::vector<Measurement>& measurements,
                         const std::string& file_system, const std::string& mode) {
  for (const Measurement& m : measurements) {
    // The driver writes "not run" for sizes reached after dupezap was stopped. Passing over it
    // lets a verdict at 100,000 files name the failure at 10,000 that caused the stop. The text
    // must match the driver's.
    if (m.file_system == file_system && m.mode == mode && !m.failure.empty() &&
        m.failure != "not run") {
      return m.failure;
    }
  }
  return "not measured";
}

// Prints one verdict line; true when it is no FAIL. A value that is missing
// is a SKIP, unless dupezap was too slow to be measured; a limit of 0 is
// only reported.
bool Verdict(const std::string& mode, const Limit& limit, std::optional<double> value,
             const Measurement* m, const std::string& failure) {
  std::printf("  %-7s %-20s", mode.c_str(), limit.what);
  if (!value) {
    // The driver keeps too_slow set for later sizes of the same mode and file system, so a timeout
    // at a small size fails the limited targets at larger ones instead of skipping them.
    const bool too_slow = m != nullptr && m->too_slow && limit.most > 0;
    std::printf(" %-28s %s (%s)\n", "-", too_slow ? "FAIL" : "SKIP", failure.c_str());
    return !too_slow;
  }
  char figure[80];
  if (limit.most <= 0) {
    std::snprintf(figure, sizeof figure, "%.2f%s", *value, limit.unit);
    std::printf(" %-28s reported\n", figure);
    return true;
  }
  // The unrounded value is compared and the limit itself passes: 1.052 against 1.05 prints as
  // "1.05x (at most 1.05x)" and is still a FAIL.
  const bool pass = *value <= limit.most;
  std::snprintf(figure, sizeof figure, "%.2f%s (at most %.2f%s)", *value, limit.unit, limit.most,
                limit.unit);
  std::printf(" %-28s %s\n", figure, pass ? "PASS" : "FAIL");
  return pass;
}

std::optional<double> Difference(std::optional<double> a, std::optional<double> b) {
  if (!a || !b) return std::nullopt;
  return *a - *b;
}

bool CheckFileSystem(const std::vector<Measurement>& measurements, const std::string& file_system) {
  std::printf("\nTargets at N=%zu on %s:\n", kBarFiles, file_system.c_str());
  bool no_fail = true;
  for (const std::string& mode : Distinct(measurements, &Measurement::mode)) {
    const bool deletes = mode == "/Y";
    const Measurement* m = Find(measurements, file_system, mode, kBarFiles);
    std::optional<double> to_checked, to_pipeline, extra;
    if (m != nullptr) {
      const auto dupezap = Wall(*m, Program::kDupezap);
      to_checked = Ratio(dupezap, Wall(*m, Program::kChecked));
      to_pipeline = Ratio(dupezap, Wall(*m, Program::kPipeline));
      extra = Difference(Peak(*m, Program::kDupezap), Peak(*m, Program::kMinimal));
    }
    const std::string failure = FirstFailure(measurements, file_system, mode);
    if (!deletes) {
      Verdict(mode, kPromptToChecked, to_checked, m, failure);
      Verdict(mode, kPromptToPipeline, to_pipeline, m, failure);
      continue;
    }
    // `&=` evaluates its right side even after a failure, so every verdict line is printed; `&&`
    // would stop at the first FAIL.
    no_fail &= Verdict(mode, kToPipeline, to_pipeline, m, failure);
    no_fail &= Verdict(mode, kToChecked, to_checked, m, failure);
    const Measurement* large = Find(measurements, file_system, mode, kLargeFiles);
    // Dividing by the minimal program's growth leaves out what the larger directories cost that
    // program as well: growths of 10.4 and 10 give 1.04, a PASS. `large` is handed over instead of
    // `m`, so that a timeout at 1,000,000 files counts here.
    no_fail &= Verdict(mode, kGrowthLimit,
                       Ratio(Growth(measurements, file_system, mode, Program::kDupezap),
                             Growth(measurements, file_system, mode, Program::kMinimal)),
                       large, large == nullptr ? "N=1000000 not measured" : failure);
    no_fail &= Verdict(mode, kMemoryLimit, extra, m, failure);
  }
  return no_fail;
}

}  // namespace

const char* ProgramName(Program program) {
  switch (program) {
    case Program::kDupezap: return "dupezap";
    case Program::kMinimal: return "minimal";
    case Program::kChecked: return "checked";
    case Program::kPipeline: return "pipeline";
  }
  return "?";
}

void PrintTable(const std::vector<Measurement>& measurements) {
  for (const std::string& file_system : Distinct(measurements, &Measurement::file_system)) {
    std::printf("\n%s\n", file_system.c_str());
    std::printf("%-7s %8s %-9s %8s %8s %8s %8s %12s\n", "mode", "N", " program", "wall s", "user s",
                "sys s", "peak MB", "dupezap/it");
    for (const Measurement& m : measurements) {
      if (m.file_system == file_system) PrintRows(m);
    }
    for (const std::string& mode : Distinct(measurements, &Measurement::mode)) {
      // Without the large level there is no growth line; if only the 100,000 level is missing, the
      // line shows "-" for each program.
      if (!Find(measurements, file_system, mode, kLargeFiles)) continue;
      std::printf("t(1M)/t(100k) %-7s", mode.c_str());
      for (Program program : kPrograms) {
        std::printf(" %s", ProgramName(program));
        PrintColumn(Growth(measurements, file_system, mode, program), " %*.2f", 5);
      }
      std::printf("\n");
    }
  }
}

bool CheckBar(const std::vector<Measurement>& measurements) {
  bool no_fail = true;
  for (const std::string& file_system : Distinct(measurements, &Measurement::file_system)) {
    no_fail &= CheckFileSystem(measurements, file_system);
  }
  return no_fail;
}
