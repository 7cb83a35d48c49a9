// bench_driver [DUPEZAP]: times dupezap against minimal_dedupe on generated
// trees of 1,000, 10,000 and 100,000 files per directory, once deleting (/Y)
// and once asking with every answer "n"; prints the table and checks the
// bar. make_tree, check_tree and minimal_dedupe are taken from beside this
// program; dupezap from the argument, else $DUPEZAP, else main/dupezap of
// this build.
// Exit code 1 when a limit is missed, 2 when the benchmark cannot run.
//
// Trees are made and checked by tools of their own, never in this process:
// a child's peak resident size (ru_maxrss) starts from its parent's at the
// fork and survives the exec, so a driver that held the names itself would
// make dupezap's peak memory look larger than it is.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/bench_report.h"
#include "bench/file_tree.h"
#include "bench/timed_child.h"

namespace {

struct Mode {
  const char* name;
  bool deletes;  // /Y; otherwise every question is answered "n"
};
constexpr Mode kModes[] = {{"/Y", true}, {"prompt", false}};

struct Size {
  size_t files;
  int repetitions;
};
constexpr Size kSizes[] = {{1000, 7}, {10000, 7}, {100000, 5}};
constexpr size_t kMostFiles = 100000;

// How dupezap fares in one mode: once it failed or was too slow it is not
// run again in that mode.
struct DupezapStatus {
  bool runs = true;
  bool too_slow = false;
  std::string reason;
};

std::string ProgramDirectory() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) throw std::runtime_error("cannot find this program's directory");
  const std::string self(path, static_cast<size_t>(length));
  return self.substr(0, self.rfind('/'));
}

std::string DupezapPath(int argc, char** argv, const std::string& tools) {
  if (argc > 1) return argv[1];
  if (const char* path = getenv("DUPEZAP"); path != nullptr && *path != '\0') return path;
  return tools + "/../main/dupezap";
}

double TimeoutSeconds() {
  const char* text = getenv("BENCH_TIMEOUT");
  return text != nullptr ? std::strtod(text, nullptr) : 120.0;
}

// As many "n" lines as there can be questions.
void WriteAnswers(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (size_t i = 0; i < kMostFiles; ++i) out << "n\n";
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string LastLines(const std::string& text, int count) {
  size_t from = text.size();
  for (int seen = 0; from > 0 && seen <= count; --from) {
    if (text[from - 1] == '\n') ++seen;
  }
  return text.substr(from == 0 ? 0 : from + 1);
}

// A folder of its own under $TMPDIR (or /tmp), removed with all it holds.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                          "/dupezap-bench.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path_ = pattern;
  }
  ~ScratchDirectory() {
    try {
      RemoveTree(path_);
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "bench_driver: %s\n", failure.what());
    }
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class Bench {
 public:
  Bench(std::string tools, std::string dupezap, std::string root)
      : tools_(std::move(tools)), dupezap_(std::move(dupezap)), root_(std::move(root)) {
    WriteAnswers(root_ + "/ANSWERS");
  }

  // ROOT/REF and ROOT/DEL with `files` files each.
  void MakeTrees(size_t files) {
    files_ = files;
    RunTool({tools_ + "/make_tree", root_, std::to_string(files), "all"});
  }

  Measurement Measure(const Mode& mode, const Size& size, DupezapStatus& status) {
    Measurement m;
    m.mode = mode.name;
    m.files = size.files;
    const bool ran_before = status.runs;
    if (status.runs) Validate(mode, status);
    for (int repetition = 0; repetition < size.repetitions; ++repetition) {
      const bool dupezap_first = repetition % 2 == 0;
      if (dupezap_first) TimeDupezap(mode, m, status);
      TimeMinimal(mode, m);
      if (!dupezap_first) TimeDupezap(mode, m, status);
    }
    m.failure = ran_before ? status.reason : "not run";
    m.too_slow = status.too_slow;
    if (!status.runs && !status.too_slow) m.dupezap_seconds.clear();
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
  // run in `mode`; the empty text when all is right.
  std::string Check(const Mode& mode, const std::string& output = "") {
    ChildSpec spec;
    spec.argv = {tools_ + "/check_tree", root_, std::to_string(files_),
                 mode.deletes ? "deleted" : "kept"};
    if (!output.empty()) spec.argv.push_back(output);
    spec.output = root_ + "/CHECK";
    const ChildResult result = RunChild(spec);
    if (result.Succeeded()) return "";
    std::string wrong = ReadFile(spec.output);
    if (!wrong.empty() && wrong.back() == '\n') wrong.pop_back();
    return wrong.empty() ? "check_tree " + DescribeEnd(result) : wrong;
  }

  void FreshDeletionDirectory() {
    RunTool({tools_ + "/make_tree", root_, std::to_string(files_), "del"});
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

  ChildSpec MinimalRun(const Mode& mode) const {
    ChildSpec spec;
    spec.argv = {tools_ + "/minimal_dedupe", "REF", "DEL"};
    if (!mode.deletes) spec.argv.push_back("--keep");
    spec.directory = root_;
    return spec;
  }

  // One untimed run of dupezap with its output kept: the output and the
  // very names left must be right, or dupezap is not timed in this mode.
  void Validate(const Mode& mode, DupezapStatus& status) {
    FreshDeletionDirectory();
    ChildSpec spec = DupezapRun(mode);
    spec.output = root_ + "/OUTPUT";
    spec.errors = root_ + "/ERRORS";
    const ChildResult result = RunChild(spec);
    std::string wrong;
    if (result.timed_out) {
      status.too_slow = true;
      wrong = "timed out after " + std::to_string(static_cast<int>(result.seconds)) + " s";
    } else if (!result.Succeeded()) {
      wrong = DescribeEnd(result);
    } else {
      wrong = Check(mode, spec.output);
    }
    if (wrong.empty()) return;
    Stop(status, "failed at N=" + std::to_string(files_) + ": " + wrong);
    std::fprintf(stderr, "dupezap %s at N=%zu: %s; its last lines of output:\n%s%s\n",
                 mode.name, files_, wrong.c_str(), LastLines(ReadFile(spec.output), 4).c_str(),
                 LastLines(ReadFile(spec.errors), 4).c_str());
  }

  void TimeDupezap(const Mode& mode, Measurement& m, DupezapStatus& status) {
    if (!status.runs) return;
    FreshDeletionDirectory();
    const ChildResult result = RunChild(DupezapRun(mode));
    std::string wrong = result.Succeeded() ? Check(mode)
                                           : DescribeEnd(result);
    if (result.timed_out) {
      m.dupezap_seconds.push_back(result.seconds);  // a lower bound
      status.too_slow = true;
      wrong = "timed out after " + std::to_string(static_cast<int>(result.seconds)) +
              " s at N=" + std::to_string(files_) + " (time is a lower bound)";
      Stop(status, wrong);
      return;
    }
    if (!wrong.empty()) {
      Stop(status, "failed at N=" + std::to_string(files_) + ": " + wrong);
      return;
    }
    m.dupezap_seconds.push_back(result.seconds);
    m.dupezap_peak_kb = std::max(m.dupezap_peak_kb, result.peak_kb);
  }

  void TimeMinimal(const Mode& mode, Measurement& m) {
    FreshDeletionDirectory();
    const ChildResult result = RunChild(MinimalRun(mode));
    const std::string wrong = result.Succeeded() ? Check(mode)
                                                 : DescribeEnd(result);
    if (!wrong.empty()) throw std::runtime_error("minimal_dedupe is wrong: " + wrong);
    m.minimal_seconds.push_back(result.seconds);
    m.minimal_peak_kb = std::max(m.minimal_peak_kb, result.peak_kb);
  }

  static void Stop(DupezapStatus& status, const std::string& reason) {
    status.runs = false;
    status.reason = reason;
  }

  std::string tools_;
  std::string dupezap_;
  std::string root_;
  size_t files_ = 0;
};

std::vector<Measurement> MeasureAll(Bench& bench, DupezapStatus (&statuses)[2]) {
  std::vector<Measurement> measurements;
  for (const Size& size : kSizes) {
    bench.MakeTrees(size.files);
    for (size_t i = 0; i < std::size(kModes); ++i) {
      std::fprintf(stderr, "measuring %s at N=%zu\n", kModes[i].name, size.files);
      measurements.push_back(bench.Measure(kModes[i], size, statuses[i]));
    }
  }
  return measurements;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string tools = ProgramDirectory();
    const std::string dupezap = DupezapPath(argc, argv, tools);
    DupezapStatus statuses[2];
    if (access(dupezap.c_str(), X_OK) != 0) {
      for (DupezapStatus& status : statuses) status = {false, false, "no program " + dupezap};
    }
    std::vector<Measurement> measurements;
    {
      ScratchDirectory scratch;
      Bench bench(tools, dupezap, scratch.path());
      measurements = MeasureAll(bench, statuses);
    }
    std::printf("dupezap: %s\nmedian wall times in seconds, peak resident memory in MB\n\n",
                dupezap.c_str());
    PrintTable(measurements);
    return CheckBar(measurements) ? 0 : 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench_driver: %s\n", failure.what());
    return 2;
  }
}
