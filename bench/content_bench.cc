// content_bench [--file-systems=tmpfs,disk] [--sets=small,large]
//               [--repetitions=R] [--large-pairs=N] DUPEZAP
// times the content comparison of dupezap --same-content against the limit
// program of the same reads and compares (minimal_compare) and against the
// shell loop a user would write (cmp -s per common name), side by side and
// in turn, on 10,000 pairs of 64 KiB files (the small set) and on 20 pairs
// of 256 MiB files (the large set; --large-pairs changes how many), half of
// the pairs differing in their last byte only, on a memory file system
// (/dev/shm) and on the disk that holds the build tree, the page cache warm
// (an untimed run of each program comes first). dupezap runs with /L, which
// reads and compares as /Y does and leaves the trees as they are; it also
// runs without --same-content, whose peak memory is the one to stay near.
// Prints the table and checks the bar: within 1.2x of the limit, at least 5x
// faster than the cmp loop on the small set, peak memory at most 2 MB above
// the run without the option. The options may also come from the
// environment (BENCH_FILE_SYSTEMS, BENCH_CONTENT_SETS, BENCH_REPETITIONS,
// BENCH_LARGE_PAIRS); bench/run --only=content passes its --content-*
// options here without that prefix. Exit code 1 when a limit is missed, 2
// when the benchmark cannot run.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "bench/file_tree.h"
#include "bench/samples.h"
#include "bench/scratch_directory.h"
#include "bench/timed_child.h"

namespace {

constexpr double kMostRatioToLimit = 1.2;
constexpr double kLeastRatioOverLoop = 5.0;  // on the small set
constexpr double kMostExtraMegabytes = 2.0;  // over dupezap without the option

// The shell loop, in the C locale so that ls, sort and comm agree.
constexpr const char* kLoop =
    "export LC_ALL=C; comm -12 <(ls REF | sort) <(ls DEL | sort) | "
    "while IFS= read -r name; do if cmp -s \"REF/$name\" \"DEL/$name\"; then "
    "printf 'DEL/%s\\n' \"$name\"; fi; done";

enum Program { kContent, kNamesOnly, kLimit, kLoopProgram, kProgramCount };
const char* const kProgramNames[] = {"dupezap", "names", "limit", "cmp loop"};

struct Set {
  std::string name;
  long pairs;
  size_t size;
};

struct Options {
  std::vector<std::string> file_systems = {"tmpfs", "disk"};
  std::vector<std::string> sets = {"small", "large"};
  int repetitions = 5;
  long large_pairs = 20;
  std::string dupezap;
};

struct Measurement {
  std::string file_system;
  Set set;
  Samples samples[kProgramCount];
};

bool SetOption(Options& options, const std::string& name, const std::string& value) {
  if (name == "file-systems") {
    options.file_systems = SplitList(value);
  } else if (name == "sets") {
    options.sets = SplitList(value);
  } else if (name == "repetitions") {
    options.repetitions = std::max(1, std::atoi(value.c_str()));
  } else if (name == "large-pairs") {
    options.large_pairs = std::max(2L, std::strtol(value.c_str(), nullptr, 10));
  } else {
    return false;
  }
  return true;
}

Options ReadOptions(int argc, char** argv) {
  Options options;
  static constexpr EnvironmentOption kEnvironment[] = {{"BENCH_FILE_SYSTEMS", "file-systems"},
                                                       {"BENCH_CONTENT_SETS", "sets"},
                                                       {"BENCH_REPETITIONS", "repetitions"},
                                                       {"BENCH_LARGE_PAIRS", "large-pairs"}};
  options.dupezap = ReadBenchOptions(argc, argv, kEnvironment,
                                     [&options](const std::string& name, const std::string& value) {
                                       return SetOption(options, name, value);
                                     });
  if (options.dupezap.empty()) throw std::runtime_error("no dupezap to measure");
  // The programs run in the tree's folder.
  char* absolute = realpath(options.dupezap.c_str(), nullptr);
  if (absolute == nullptr) throw std::runtime_error("no program " + options.dupezap);
  options.dupezap = absolute;
  free(absolute);
  return options;
}

size_t CountLines(const std::string& text, const std::string& prefix) {
  size_t count = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(prefix)) ++count;
  }
  return count;
}

class Bench {
 public:
  Bench(std::string tools, std::string dupezap, std::string root)
      : tools_(std::move(tools)), dupezap_(std::move(dupezap)), root_(std::move(root)) {}

  Measurement Measure(const std::string& file_system, const Set& set, int repetitions) {
    RemoveTree(root_ + "/REF");
    RemoveTree(root_ + "/DEL");
    Run({tools_ + "/make_content_tree", root_, std::to_string(set.pairs), std::to_string(set.size)},
        "", true);
    Measurement m{file_system, set, {}};
    // Untimed, with the outputs checked: the page cache is warm after it.
    for (int program = 0; program < kProgramCount; ++program) {
      Check(static_cast<Program>(program), set);
    }
    for (int repetition = 0; repetition < repetitions; ++repetition) {
      for (int i = 0; i < kProgramCount; ++i) {
        const Program program = static_cast<Program>((i + repetition) % kProgramCount);
        const ChildResult result = Run(Argv(program), "", true);
        Samples& samples = m.samples[program];
        samples.Add(result);
      }
    }
    return m;
  }

 private:
  std::vector<std::string> Argv(Program program) const {
    switch (program) {
      case kContent: return {dupezap_, "--same-content", "REF", "DEL", "/L"};
      case kNamesOnly: return {dupezap_, "REF", "DEL", "/L"};
      case kLimit: return {tools_ + "/minimal_compare", "REF", "DEL"};
      case kLoopProgram:
      case kProgramCount: break;
    }
    return {"/bin/bash", "-c", kLoop};
  }

  ChildResult Run(const std::vector<std::string>& argv, const std::string& output,
                  bool must_succeed) {
    ChildSpec spec;
    spec.argv = argv;
    spec.directory = root_;
    if (!output.empty()) spec.output = output;
    spec.timeout_seconds = 1800;
    const ChildResult result = RunChild(spec);
    if (must_succeed && !result.Succeeded()) {
      throw std::runtime_error(argv[0] + " failed: " + DescribeEnd(result));
    }
    return result;
  }

  // The identical half of the pairs, and nothing else, must be found.
  void Check(Program program, const Set& set) {
    const std::string output = root_ + "/OUTPUT";
    Run(Argv(program), output, true);
    const std::string text = ReadFile(output);
    const size_t same = static_cast<size_t>((set.pairs + 1) / 2);
    const size_t all = static_cast<size_t>(set.pairs);
    const std::string different = std::to_string(set.pairs / 2);
    bool right = false;
    switch (program) {
      case kContent:
        right = CountLines(text, "DEL\\p") == same &&
                text.find("       " + different + " fichier(s) gardé(s) : contenu différent.") !=
                    std::string::npos;
        break;
      case kNamesOnly: right = CountLines(text, "DEL\\p") == all; break;
      case kLimit:
        right = CountLines(text, "DEL/p") == same &&
                text.ends_with(std::to_string(same) + " " + different + "\n");
        break;
      case kLoopProgram:
      case kProgramCount: right = CountLines(text, "DEL/p") == same; break;
    }
    if (!right) {
      throw std::runtime_error(std::string(kProgramNames[program]) + " found the wrong files");
    }
  }

  std::string tools_;
  std::string dupezap_;
  std::string root_;
};

void PrintTable(const std::vector<Measurement>& measurements) {
  std::string heading;
  for (const Measurement& m : measurements) {
    if (m.file_system != heading) {
      heading = m.file_system;
      std::printf(
          "\n%s\nset      pairs      size  program    wall s   user s    sys s  peak MB"
          "   dupezap/it\n",
          heading.c_str());
    }
    const std::optional<double> ours = Median(m.samples[kContent].wall);
    for (int program = 0; program < kProgramCount; ++program) {
      const Samples& s = m.samples[program];
      const std::optional<double> wall = Median(s.wall);
      if (program == 0) {
        std::printf("%-6s %7ld %9zu", m.set.name.c_str(), m.set.pairs, m.set.size);
      } else {
        std::printf("%24s", "");
      }
      std::printf("  %-8s %8.4f %8.4f %8.4f %8.1f", kProgramNames[program], wall.value_or(0),
                  Median(s.user).value_or(0), Median(s.system).value_or(0),
                  static_cast<double>(s.peak_kb) / 1024.0);
      if (program != kContent && ours && wall && *wall > 0) {
        std::printf("   %9.2fx", *ours / *wall);
      }
      std::printf("\n");
    }
  }
}

bool CheckBar(const std::vector<Measurement>& measurements) {
  bool passed = true;
  const auto line = [&](const Measurement& m, const char* what, double value, const char* limit,
                        bool ok) {
    std::printf("  %-6s %-28s %8.2f %-22s %s\n", m.set.name.c_str(), what, value, limit,
                ok ? "PASS" : "FAIL");
    passed = passed && ok;
  };
  std::string heading;
  for (const Measurement& m : measurements) {
    if (m.file_system != heading) {
      heading = m.file_system;
      std::printf("\nBar on %s:\n", heading.c_str());
    }
    const double ours = Median(m.samples[kContent].wall).value_or(0);
    const double limit = Median(m.samples[kLimit].wall).value_or(1);
    const double loop = Median(m.samples[kLoopProgram].wall).value_or(0);
    line(m, "dupezap / limit", ours / limit, "(at most 1.20x)", ours / limit <= kMostRatioToLimit);
    if (m.set.name == "small") {
      line(m, "cmp loop / dupezap", loop / ours, "(at least 5.00x)",
           loop / ours >= kLeastRatioOverLoop);
    }
    const double extra =
        static_cast<double>(m.samples[kContent].peak_kb - m.samples[kNamesOnly].peak_kb) / 1024.0;
    line(m, "peak - without the option", extra, "MB (at most 2.00 MB)",
         extra <= kMostExtraMegabytes);
  }
  return passed;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = ReadOptions(argc, argv);
    const std::string tools = ProgramDirectory();
    std::vector<Measurement> measurements;
    for (const std::string& file_system : options.file_systems) {
      if (file_system != "tmpfs" && file_system != "disk") {
        throw std::runtime_error("no file system " + file_system);
      }
      std::string pattern = (file_system == "tmpfs" ? std::string("/dev/shm") : tools + "/..") +
                            "/dupezap-content.XXXXXX";
      if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
      Bench bench(tools, options.dupezap, pattern);
      try {
        for (const std::string& name : options.sets) {
          if (name != "small" && name != "large") throw std::runtime_error("no set " + name);
          const Set set = name == "small" ? Set{name, 10000, 64 * 1024}
                                          : Set{name, options.large_pairs, 256u << 20};
          std::fprintf(stderr, "measuring the %s set on %s\n", name.c_str(), file_system.c_str());
          measurements.push_back(
              bench.Measure(file_system + " (" + pattern + ")", set, options.repetitions));
        }
      } catch (...) {
        RemoveTree(pattern);
        throw;
      }
      RemoveTree(pattern);
    }
    std::printf(
        "median wall, user and system times in seconds, peak resident memory in MB;\n"
        "dupezap: --same-content REF DEL /L; names: the same without --same-content;\n"
        "limit: minimal_compare; cmp loop: %s\n",
        kLoop);
    PrintTable(measurements);
    return CheckBar(measurements) ? 0 : 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "content_bench: %s\n", failure.what());
    return 2;
  }
}
