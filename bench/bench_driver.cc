// bench_driver [--sizes=N,...] [--file-systems=tmpfs,disk] [--repetitions=R]
//              [--large-repetitions=R] [DUPEZAP]
// times dupezap, the minimal program (plain, and making the calls of
// dupezap's checks too) and the shell pipeline that a user would write
// instead, side by side and in turn, on generated trees of
// 10,000, 100,000 and 1,000,000 files per directory (the large level with
// fewer repetitions), on a memory file system (/dev/shm) and on the disk
// that holds the build tree; once deleting (/Y) and once asking with every
// answer "n" (the others then only list and look up, the checked minimal
// program with the two stats per duplicate). Prints the table
// and checks the targets. The options may also come from the environment:
// BENCH_SIZES, BENCH_FILE_SYSTEMS, BENCH_REPETITIONS, BENCH_LARGE_REPETITIONS
// (and BENCH_TIMEOUT, the seconds a run of dupezap may take). make_tree,
// check_tree and minimal_dedupe are taken from beside this program; dupezap
// from the argument, else $DUPEZAP, else main/dupezap of this build.
// Exit code 1 when a limit is missed, 2 when the benchmark cannot run.
//
// Trees are made and checked by tools of their own, never in this process:
// a child's peak resident size (ru_maxrss) starts from its parent's at the
// fork and survives the exec, so a driver that held the names itself would
// make dupezap's peak memory look larger than it is.
#include <stdlib.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench/bench_options.h"
#include "bench/bench_report.h"
#include "bench/file_tree.h"
#include "bench/scratch_directory.h"
#include "bench/timed_child.h"

namespace {

struct Mode {
  const char* name;
  bool deletes;  // /Y; otherwise every question is answered "n"
};
constexpr Mode kModes[] = {{"/Y", true}, {"prompt", false}};

// The shell pipeline, in the C locale so that ls, sort and comm agree on the
// order. The `wait` after comm, in a group of its own, makes the shell that
// starts the process substitutions wait for them, so that their times count.
constexpr const char* kPipelineDeleting =
    "export LC_ALL=C; { comm -12 <(ls REF | sort) <(ls DEL | sort); wait; } | "
    "(cd DEL && xargs -d '\\n' rm -f)";
constexpr const char* kPipelineKeeping =
    "export LC_ALL=C; comm -12 <(ls REF | sort) <(ls DEL | sort); wait";

struct Options {
  std::vector<size_t> sizes = {10000, 100000, 1000000};
  std::vector<std::string> file_systems = {"tmpfs", "disk"};
  int repetitions = 5;
  int large_repetitions = 3;
  std::string dupezap;
};

// How dupezap fares in one mode on one file system: once it failed or was
// too slow it is not run again there.
struct DupezapStatus {
  bool runs = true;
  bool too_slow = false;
  std::string reason;
};

int Count(const std::string& text) {
  const int count = std::atoi(text.c_str());
  if (count < 1) throw std::runtime_error("not a count of repetitions: " + text);
  return count;
}

// Sets one option from its name and value; false for an unknown name.
bool SetOption(Options& options, const std::string& name, const std::string& value) {
  if (name == "sizes") {
    options.sizes.clear();
    for (const std::string& word : SplitList(value)) {
      const size_t files = std::strtoul(word.c_str(), nullptr, 10);
      if (files < 2) throw std::runtime_error("not a size: " + word);
      options.sizes.push_back(files);
    }
  } else if (name == "file-systems") {
    options.file_systems = SplitList(value);
    for (const std::string& word : options.file_systems) {
      if (word != "tmpfs" && word != "disk") throw std::runtime_error("no file system " + word);
    }
  } else if (name == "repetitions") {
    options.repetitions = Count(value);
  } else if (name == "large-repetitions") {
    options.large_repetitions = Count(value);
  } else {
    return false;
  }
  return true;
}

Options ReadOptions(int argc, char** argv) {
  Options options;
  static constexpr EnvironmentOption kEnvironment[] = {
      {"BENCH_SIZES", "sizes"},
      {"BENCH_FILE_SYSTEMS", "file-systems"},
      {"BENCH_REPETITIONS", "repetitions"},
      {"BENCH_LARGE_REPETITIONS", "large-repetitions"}};
  options.dupezap = ReadBenchOptions(argc, argv, kEnvironment,
                                     [&options](const std::string& name, const std::string& value) {
                                       return SetOption(options, name, value);
                                     });
  return options;
}

double TimeoutSeconds() {
  const char* text = getenv("BENCH_TIMEOUT");
  return text != nullptr ? std::strtod(text, nullptr) : 120.0;
}

// Where the trees of a file system go: /dev/shm for the memory file system,
// the build tree (the folder above this program's) for the disk.
std::string PlaceOf(const std::string& file_system, const std::string& tools) {
  return file_system == "tmpfs" ? "/dev/shm" : tools + "/..";
}

// The file system's type as statfs tells it, for the table's heading.
std::string TypeOf(const std::string& path) {
  struct statfs status = {};
  if (statfs(path.c_str(), &status) != 0) return "unknown";
  switch (static_cast<unsigned long>(status.f_type)) {
    case 0x01021994UL: return "tmpfs";
    case 0xEF53UL: return "ext2/3/4";
    case 0x58465342UL: return "xfs";
    case 0x9123683EUL: return "btrfs";
    case 0x794C7630UL: return "overlayfs";
  }
  char hex[32];
  std::snprintf(hex, sizeof hex, "type 0x%lx", static_cast<unsigned long>(status.f_type));
  return hex;
}

// As many "n" lines as there can be questions.
void WriteAnswers(const std::string& path, size_t questions) {
  std::ofstream out(path, std::ios::binary);
  for (size_t i = 0; i < questions; ++i) out << "n\n";
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string LastLines(const std::string& text, int count) {
  size_t from = text.size();
  for (int seen = 0; from > 0 && seen <= count; --from) {
    if (text[from - 1] == '\n') ++seen;
  }
  return text.substr(from == 0 ? 0 : from + 1);
}

class Bench {
 public:
  Bench(std::string tools, std::string dupezap, std::string root, size_t questions)
      : tools_(std::move(tools)), dupezap_(std::move(dupezap)), root_(std::move(root)) {
    WriteAnswers(root_ + "/ANSWERS", questions);
  }

  // ROOT/REF and ROOT/DEL with `files` files each, and their record.
  void MakeTrees(size_t files) {
    files_ = files;
    RunTool({tools_ + "/make_tree", root_, std::to_string(files), "all"});
    deleted_ = false;
  }

  Measurement Measure(const Mode& mode, int repetitions, DupezapStatus& status) {
    Measurement m;
    m.mode = mode.name;
    m.files = files_;
    const bool ran_before = status.runs;
    if (status.runs && files_ < kLargeFiles) Validate(mode, status);
    // Each program in turn, the first of a round a different one each time.
    for (int repetition = 0; repetition < repetitions; ++repetition) {
      for (size_t i = 0; i < std::size(kPrograms); ++i) {
        const Program program =
            kPrograms[(i + static_cast<size_t>(repetition)) % std::size(kPrograms)];
        if (program == Program::kDupezap) {
          TimeDupezap(mode, m, status);
        } else {
          TimeOther(program, mode, m);
        }
      }
    }
    m.failure = ran_before ? status.reason : "not run";
    m.too_slow = status.too_slow;
    if (!status.runs && !status.too_slow) m.of(Program::kDupezap) = Samples();
    return m;
  }

 private:
  void RunTool(const std::vector<std::string>& argv) {
    ChildSpec spec;
    spec.argv = argv;
    spec.errors = "";
    const ChildResult result = RunChild(spec);
    if (!result.Succeeded()) {
      throw std::runtime_error(argv[0] + " failed: " + DescribeEnd(result));
    }
  }

  // What is wrong with the trees (and with `output`, when given) after a
  // run in `mode`; the empty text when all is right. A run that deleted
  // what it should not have leaves trees that are made again.
  std::string Check(const Mode& mode, const std::string& output = "") {
    ChildSpec spec;
    spec.argv = {tools_ + "/check_tree", root_, mode.deletes ? "deleted" : "kept"};
    if (!output.empty()) spec.argv.push_back(output);
    spec.output = root_ + "/CHECK";
    const ChildResult result = RunChild(spec);
    if (result.Succeeded()) return "";
    std::string wrong = ReadFile(spec.output);
    if (!wrong.empty() && wrong.back() == '\n') wrong.pop_back();
    MakeTrees(files_);
    return wrong.empty() ? "check_tree " + DescribeEnd(result) : wrong;
  }

  // What is wrong with a run that ended as `result` and with the trees it
  // left (and with `output`, when given); the empty text when all is right.
  // A run that failed or timed out may have left the trees half done: they
  // are made again.
  std::string Outcome(const ChildResult& result, const Mode& mode, const std::string& output = "") {
    if (result.Succeeded()) return Check(mode, output);
    MakeTrees(files_);
    if (!result.timed_out) return DescribeEnd(result);
    return "timed out after " + std::to_string(static_cast<int>(result.seconds)) + " s";
  }

  // The trees as they were made: the names that a deleting run took are
  // made again.
  void ReadyTrees() {
    if (!deleted_) return;
    RunTool({tools_ + "/make_tree", root_, std::to_string(files_), "restore"});
    deleted_ = false;
  }

  ChildResult Run(const ChildSpec& spec, const Mode& mode) {
    ReadyTrees();
    const ChildResult result = RunChild(spec);
    deleted_ = mode.deletes;
    return result;
  }

  ChildSpec DupezapRun(const Mode& mode) const {
    ChildSpec spec;
    spec.argv = {dupezap_, "REF", "DEL"};
    if (mode.deletes) {
      spec.argv.push_back("/Y");
    } else {
      spec.input = root_ + "/ANSWERS";
    }
    spec.directory = root_;
    spec.timeout_seconds = TimeoutSeconds();
    return spec;
  }

  ChildSpec OtherRun(Program program, const Mode& mode) const {
    ChildSpec spec;
    if (program == Program::kMinimal || program == Program::kChecked) {
      spec.argv = {tools_ + "/minimal_dedupe", "REF", "DEL"};
      if (!mode.deletes) spec.argv.push_back("--keep");
      if (program == Program::kChecked) spec.argv.push_back("--checked");
    } else {
      spec.argv = {"/bin/bash", "-c", mode.deletes ? kPipelineDeleting : kPipelineKeeping};
    }
    spec.directory = root_;
    return spec;
  }

  // One untimed run of dupezap with its output kept: the output and the
  // very names left must be right, or dupezap is not timed in this mode.
  void Validate(const Mode& mode, DupezapStatus& status) {
    ChildSpec spec = DupezapRun(mode);
    spec.output = root_ + "/OUTPUT";
    spec.errors = root_ + "/ERRORS";
    const ChildResult result = Run(spec, mode);
    if (result.timed_out) status.too_slow = true;
    const std::string wrong = Outcome(result, mode, spec.output);
    if (wrong.empty()) return;
    Stop(status, "failed at N=" + std::to_string(files_) + ": " + wrong);
    std::fprintf(stderr, "dupezap %s at N=%zu: %s; its last lines of output:\n%s%s\n", mode.name,
                 files_, wrong.c_str(), LastLines(ReadFile(spec.output), 4).c_str(),
                 LastLines(ReadFile(spec.errors), 4).c_str());
  }

  void TimeDupezap(const Mode& mode, Measurement& m, DupezapStatus& status) {
    if (!status.runs) return;
    const ChildResult result = Run(DupezapRun(mode), mode);
    const std::string wrong = Outcome(result, mode);
    if (result.timed_out) {
      m.of(Program::kDupezap).Add(result);  // a lower bound
      status.too_slow = true;
      Stop(status, wrong + " at N=" + std::to_string(files_) + " (time is a lower bound)");
      return;
    }
    if (!wrong.empty()) {
      Stop(status, "failed at N=" + std::to_string(files_) + ": " + wrong);
      return;
    }
    m.of(Program::kDupezap).Add(result);
  }

  void TimeOther(Program program, const Mode& mode, Measurement& m) {
    const ChildResult result = Run(OtherRun(program, mode), mode);
    const std::string wrong = Outcome(result, mode);
    if (!wrong.empty()) {
      throw std::runtime_error(std::string(ProgramName(program)) + " is wrong: " + wrong);
    }
    m.of(program).Add(result);
  }

  static void Stop(DupezapStatus& status, const std::string& reason) {
    status.runs = false;
    status.reason = reason;
  }

  std::string tools_;
  std::string dupezap_;
  std::string root_;
  size_t files_ = 0;
  bool deleted_ = false;  // a run deleted files since the trees were made or restored
};

void MeasureFileSystem(const Options& options, const std::string& tools, const std::string& dupezap,
                       const std::string& file_system, bool dupezap_exists,
                       std::vector<Measurement>& measurements) {
  const std::string place = PlaceOf(file_system, tools);
  ScratchDirectory scratch(place, "dupezap-bench", "bench_driver");
  const std::string label = file_system + " (" + TypeOf(scratch.path()) + ", " + place + ")";
  const size_t largest = *std::max_element(options.sizes.begin(), options.sizes.end());
  Bench bench(tools, dupezap, scratch.path(), largest);
  DupezapStatus statuses[std::size(kModes)];
  if (!dupezap_exists) {
    for (DupezapStatus& status : statuses) status = {false, false, "no program " + dupezap};
  }
  for (size_t files : options.sizes) {
    bench.MakeTrees(files);
    const int repetitions = files >= kLargeFiles ? options.large_repetitions : options.repetitions;
    for (size_t i = 0; i < std::size(kModes); ++i) {
      std::fprintf(stderr, "measuring %s at N=%zu on %s\n", kModes[i].name, files,
                   file_system.c_str());
      measurements.push_back(bench.Measure(kModes[i], repetitions, statuses[i]));
      measurements.back().file_system = label;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = ReadOptions(argc, argv);
    const std::string tools = ProgramDirectory();
    const std::string dupezap = DupezapPath(options.dupezap, tools);
    const bool dupezap_exists = access(dupezap.c_str(), X_OK) == 0;
    std::vector<Measurement> measurements;
    for (const std::string& file_system : options.file_systems) {
      MeasureFileSystem(options, tools, dupezap, file_system, dupezap_exists, measurements);
    }
    std::printf(
        "dupezap: %s\nmedian wall, user and system times in seconds, peak resident "
        "memory in MB;\ndupezap/it: dupezap's median wall time over the program's\n",
        dupezap.c_str());
    std::printf("pipeline: %s\n", kPipelineDeleting);
    PrintTable(measurements);
    return CheckBar(measurements) ? 0 : 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench_driver: %s\n", failure.what());
    return 2;
  }
}
