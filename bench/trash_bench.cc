// trash_bench [--duplicates=N] [--repetitions=R] [--file-systems=tmpfs,disk]
//             [DUPEZAP]
// times a run that puts N duplicates into the trash (dupezap /Y --trash)
// against what a user would do instead, the shell's list of the common
// names handed to trash-put by xargs, against the physical minimum of the
// same moves (minimal_trash), and against dupezap /Y, which deletes them for
// good; in turn, on the benchmark's trees (make_tree with 2N files
// a directory, N of them shared), with the home trash (XDG_DATA_HOME) on
// the same file system, on /dev/shm and on the disk of the build tree.
// Every run is checked: the reference intact, the deletion directory left
// as a right run leaves it, and, for those that trash, the trash holding
// each duplicate under its own name with its info file. Prints the medians
// and checks the bar: dupezap --trash at least 20 times as fast as xargs
// trash-put. Exit code 1 when it is missed, 2 when the benchmark cannot run.
// Defaults: 10,000 duplicates, 3 repetitions, both file systems.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "bench/file_tree.h"
#include "bench/samples.h"
#include "bench/scratch_directory.h"
#include "bench/timed_child.h"
#include "bench/tree_record.h"

namespace {

constexpr double kLeastRatioToTrashPut = 20.0;

constexpr const char* kTrashPut =
    "export LC_ALL=C; { comm -12 <(ls REF | sort) <(ls DEL | sort); wait; } | "
    "(cd DEL && xargs -d '\\n' trash-put --)";

enum class Contender { kDupezapTrash, kTrashPut, kMinimalTrash, kDupezapDelete };
constexpr Contender kContenders[] = {Contender::kDupezapTrash, Contender::kTrashPut,
                                     Contender::kMinimalTrash, Contender::kDupezapDelete};

const char* NameOf(Contender contender) {
  switch (contender) {
    case Contender::kDupezapTrash: return "dupezap /Y --trash";
    case Contender::kTrashPut: return "xargs trash-put";
    case Contender::kMinimalTrash: return "minimal_trash";
    case Contender::kDupezapDelete: return "dupezap /Y";
  }
  return "";
}

struct Options {
  size_t duplicates = 10000;
  int repetitions = 3;
  std::vector<std::string> file_systems = {"tmpfs", "disk"};
  std::string dupezap;
};

// Sets one option from its name and value; false for an unknown name.
bool SetOption(Options& options, const std::string& name, const std::string& value) {
  if (name == "duplicates") {
    options.duplicates = std::strtoul(value.c_str(), nullptr, 10);
    if (options.duplicates < 1) throw std::runtime_error("not a count: --duplicates=" + value);
  } else if (name == "repetitions") {
    options.repetitions = std::atoi(value.c_str());
    if (options.repetitions < 1) throw std::runtime_error("not a count: --repetitions=" + value);
  } else if (name == "file-systems") {
    options.file_systems = SplitList(value);
    if (options.file_systems.empty()) throw std::runtime_error("no file system in --" + name);
    for (const std::string& item : options.file_systems) {
      if (item != "tmpfs" && item != "disk") throw std::runtime_error("no file system " + item);
    }
  } else {
    return false;
  }
  return true;
}

Options ReadOptions(int argc, char** argv) {
  Options options;
  options.dupezap = ReadBenchOptions(argc, argv, {},
                                     [&options](const std::string& name, const std::string& value) {
                                       return SetOption(options, name, value);
                                     });
  return options;
}

class TrashBench {
 public:
  TrashBench(std::string tools, std::string dupezap, std::string root, size_t duplicates)
      : tools_(std::move(tools)), dupezap_(std::move(dupezap)), root_(std::move(root)) {
    Tool({tools_ + "/make_tree", root_, std::to_string(2 * duplicates), "all"});
    record_ = ReadTreeRecord(root_);
    shared_ = DigestOf(ReadSharedNames(root_));
    // The home trash of every run, on the same file system as the trees.
    setenv("XDG_DATA_HOME", (root_ + "/DATA").c_str(), 1);
  }

  // One timed run of `contender`, checked, then the trees made as they were.
  void Time(Contender contender, Samples& samples) {
    ChildSpec spec;
    spec.directory = root_;
    spec.errors = root_ + "/ERRORS";
    switch (contender) {
      case Contender::kDupezapTrash: spec.argv = {dupezap_, "REF", "DEL", "/Y", "--trash"}; break;
      case Contender::kTrashPut: spec.argv = {"/bin/bash", "-c", kTrashPut}; break;
      case Contender::kMinimalTrash:
        spec.argv = {tools_ + "/minimal_trash", "REF", "DEL", "DATA/Trash"};
        break;
      case Contender::kDupezapDelete: spec.argv = {dupezap_, "REF", "DEL", "/Y"}; break;
    }
    const ChildResult result = RunChild(spec);
    std::string wrong = result.Succeeded() ? Check(contender) : DescribeEnd(result);
    if (!wrong.empty()) {
      throw std::runtime_error(std::string(NameOf(contender)) + " is wrong: " + wrong + "; " +
                               ReadFile(spec.errors).substr(0, 400));
    }
    samples.Add(result);
    RemoveTree(root_ + "/DATA");
    Tool({tools_ + "/make_tree", root_, std::to_string(record_.files), "restore"});
  }

 private:
  void Tool(const std::vector<std::string>& argv) {
    ChildSpec spec;
    spec.argv = argv;
    const ChildResult result = RunChild(spec);
    if (!result.Succeeded()) throw std::runtime_error(argv[0] + " failed: " + DescribeEnd(result));
  }

  std::string Check(Contender contender) {
    ChildSpec spec;
    spec.argv = {tools_ + "/check_tree", root_, "deleted"};
    spec.output = root_ + "/CHECK";
    if (!RunChild(spec).Succeeded()) return ReadFile(spec.output);
    if (contender == Contender::kDupezapDelete) return "";
    const std::string trash = root_ + "/DATA/Trash";
    if (!(DigestOfDirectory(trash + "/files") == shared_)) return "the trash lacks duplicates";
    if (FileNames(trash + "/info").size() != shared_.count) return "info files are missing";
    return "";
  }

  std::string tools_;
  std::string dupezap_;
  std::string root_;
  TreeRecord record_;
  NameDigest shared_;
};

// Measures on one file system; false when the bar is missed.
bool MeasureOn(const Options& options, const std::string& tools, const std::string& dupezap,
               const std::string& file_system) {
  const std::string place = file_system == "tmpfs" ? "/dev/shm" : tools + "/..";
  ScratchDirectory scratch(place, "dupezap-trash-bench", "trash_bench");
  TrashBench bench(tools, dupezap, scratch.path(), options.duplicates);
  Samples samples[std::size(kContenders)];
  for (int repetition = 0; repetition < options.repetitions; ++repetition) {
    for (size_t i = 0; i < std::size(kContenders); ++i) {
      const size_t at = (i + static_cast<size_t>(repetition)) % std::size(kContenders);
      std::fprintf(stderr, "measuring %s, %zu duplicates on %s\n", NameOf(kContenders[at]),
                   options.duplicates, file_system.c_str());
      bench.Time(kContenders[at], samples[at]);
    }
  }
  const double trash_wall = Median(samples[0].wall).value();
  std::printf("\n%zu duplicates into the trash on %s (%s), %d repetitions\n", options.duplicates,
              file_system.c_str(), place.c_str(), options.repetitions);
  std::printf("%-20s %9s %9s %9s %8s %14s\n", "program", "wall s", "user s", "sys s", "peak MB",
              "it/--trash");
  for (size_t i = 0; i < std::size(kContenders); ++i) {
    const double wall = Median(samples[i].wall).value();
    std::printf("%-20s %9.4f %9.4f %9.4f %8.1f %13.2fx\n", NameOf(kContenders[i]), wall,
                Median(samples[i].user).value(), Median(samples[i].system).value(),
                static_cast<double>(samples[i].peak_kb) / 1024.0, wall / trash_wall);
  }
  const double ratio = Median(samples[1].wall).value() / trash_wall;
  const bool pass = ratio >= kLeastRatioToTrashPut;
  std::printf("Bar: xargs trash-put / dupezap --trash  %.1fx (at least %.0fx)  %s\n", ratio,
              kLeastRatioToTrashPut, pass ? "PASS" : "FAIL");
  std::printf("     xargs trash-put / minimal_trash    %.1fx (the most any program reaches)\n",
              Median(samples[1].wall).value() / Median(samples[2].wall).value());
  return pass;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = ReadOptions(argc, argv);
    const std::string tools = ProgramDirectory();
    const std::string dupezap = DupezapPath(options.dupezap, tools);
    if (access(dupezap.c_str(), X_OK) != 0) throw std::runtime_error("no program " + dupezap);
    std::printf(
        "dupezap: %s\nmedian wall, user and system times in seconds, peak resident "
        "memory in MB;\nit/--trash: the program's median wall time over that of "
        "dupezap /Y --trash\nxargs trash-put: %s\n",
        dupezap.c_str(), kTrashPut);
    bool pass = true;
    for (const std::string& file_system : options.file_systems) {
      pass = MeasureOn(options, tools, dupezap, file_system) && pass;
    }
    return pass ? 0 : 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "trash_bench: %s\n", failure.what());
    return 2;
  }
}
