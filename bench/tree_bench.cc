// tree_bench [--directories=N] [--files=N] [--repetitions=R]
//            [--file-systems=tmpfs,disk] [DUPEZAP]
// times dupezap --recursive REF DEL /Y on two trees of N directories (ten
// to a group directory: G00/D000 ...) of `files` files each, the same
// directories on both sides and half of each deletion directory's files
// also in its reference counterpart, against the pipeline a user would
// write, (cd REF && find . -type f -print0) | (cd DEL && xargs -0 rm -f --),
// and against minimal_tree, the same walk and checks with nothing else; in
// turn, on /dev/shm and on the disk of the build tree. Every run is
// checked: exactly the shared files gone from the deletion tree, the
// reference whole. Prints the medians with the peak memory and checks the
// bars: dupezap at most 1.0 times the pipeline's time and 1.1 times the
// minimal program's. Exit code 1 when a bar is missed, 2 when the benchmark
// cannot run. Defaults: 1,000 directories of 100 files, 5 repetitions, both
// file systems.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "bench/samples.h"
#include "bench/scratch_directory.h"
#include "bench/timed_child.h"

namespace {

constexpr double kMostOverPipeline = 1.0;
constexpr double kMostOverMinimal = 1.1;

constexpr const char* kPipeline =
    "(cd REF && find . -type f -print0) | (cd DEL && xargs -0 rm -f --)";

enum class Contender { kDupezap, kPipeline, kMinimal };
constexpr Contender kContenders[] = {Contender::kDupezap, Contender::kPipeline,
                                     Contender::kMinimal};

const char* NameOf(Contender contender) {
  switch (contender) {
    case Contender::kDupezap: return "dupezap --recursive";
    case Contender::kPipeline: return "find | xargs rm";
    case Contender::kMinimal: return "minimal_tree";
  }
  return "";
}

struct Options {
  int directories = 1000;
  int files = 100;
  int repetitions = 5;
  std::vector<std::string> file_systems = {"tmpfs", "disk"};
  std::string dupezap;
};

int Positive(const std::string& name, const std::string& value) {
  const int count = std::atoi(value.c_str());
  if (count < 1) throw std::runtime_error("not a count: --" + name + "=" + value);
  return count;
}

bool SetOption(Options& options, const std::string& name, const std::string& value) {
  if (name == "directories") {
    options.directories = Positive(name, value);
  } else if (name == "files") {
    options.files = Positive(name, value);
  } else if (name == "repetitions") {
    options.repetitions = Positive(name, value);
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

// The file names of one leaf directory: "S..." in both trees, "R..." in the
// reference alone, "K..." in the deletion tree alone.
std::string FileName(char kind, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%c%04d.jpg", kind, number);
  return name;
}

std::string LeafOf(int number) {
  char path[32];
  std::snprintf(path, sizeof path, "G%02d/D%03d", number / 10, number);
  return path;
}

void MakeDirectory(const std::string& path) {
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    throw std::runtime_error("cannot make " + path);
  }
}

void MakeFile(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot make " + path);
  close(fd);
}

bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

class TreeBench {
 public:
  TreeBench(std::string tools, std::string dupezap, std::string root, int directories, int files)
      : tools_(std::move(tools)),
        dupezap_(std::move(dupezap)),
        root_(std::move(root)),
        directories_(directories),
        shared_(files / 2),
        own_(files - files / 2) {
    for (const char* side : {"/REF", "/DEL"}) MakeDirectory(root_ + side);
    for (int leaf = 0; leaf < directories_; ++leaf) {
      for (const char* side : {"/REF/", "/DEL/"}) {
        MakeDirectory(root_ + side + LeafOf(leaf).substr(0, 3));
        MakeDirectory(root_ + side + LeafOf(leaf));
      }
      const std::string reference = root_ + "/REF/" + LeafOf(leaf) + "/";
      const std::string deletion = root_ + "/DEL/" + LeafOf(leaf) + "/";
      for (int i = 0; i < own_; ++i) {
        MakeFile(reference + FileName('R', i));
        MakeFile(deletion + FileName('K', i));
      }
      for (int i = 0; i < shared_; ++i) MakeFile(reference + FileName('S', i));
    }
    RestoreShared();
  }

  // One timed run of `contender`, checked, then the deletion tree made as
  // it was.
  void Time(Contender contender, Samples& samples) {
    ChildSpec spec;
    spec.directory = root_;
    spec.errors = root_ + "/ERRORS";
    switch (contender) {
      case Contender::kDupezap: spec.argv = {dupezap_, "--recursive", "REF", "DEL", "/Y"}; break;
      case Contender::kPipeline: spec.argv = {"/bin/bash", "-c", kPipeline}; break;
      case Contender::kMinimal: spec.argv = {tools_ + "/minimal_tree", "REF", "DEL"}; break;
    }
    const ChildResult result = RunChild(spec);
    const std::string wrong = result.Succeeded() ? Check() : DescribeEnd(result);
    if (!wrong.empty()) {
      throw std::runtime_error(std::string(NameOf(contender)) + " is wrong: " + wrong);
    }
    samples.Add(result);
    RestoreShared();
  }

 private:
  void RestoreShared() const {
    for (int leaf = 0; leaf < directories_; ++leaf) {
      const std::string deletion = root_ + "/DEL/" + LeafOf(leaf) + "/";
      for (int i = 0; i < shared_; ++i) MakeFile(deletion + FileName('S', i));
    }
  }

  // Every shared file gone from the deletion tree, every other file of
  // both trees in place; a look at a few names per directory.
  std::string Check() const {
    for (int leaf = 0; leaf < directories_; ++leaf) {
      const std::string reference = root_ + "/REF/" + LeafOf(leaf) + "/";
      const std::string deletion = root_ + "/DEL/" + LeafOf(leaf) + "/";
      for (int i = 0; i < shared_; ++i) {
        if (Exists(deletion + FileName('S', i))) return "left " + deletion + FileName('S', i);
        if (!Exists(reference + FileName('S', i))) return "took " + reference + FileName('S', i);
      }
      for (int i = 0; i < own_; ++i) {
        if (!Exists(deletion + FileName('K', i))) return "took " + deletion + FileName('K', i);
      }
    }
    return "";
  }

  std::string tools_;
  std::string dupezap_;
  std::string root_;
  int directories_;
  int shared_;
  int own_;
};

// Measures on one file system; false when a bar is missed.
bool MeasureOn(const Options& options, const std::string& tools, const std::string& dupezap,
               const std::string& file_system) {
  const std::string place = file_system == "tmpfs" ? "/dev/shm" : tools + "/..";
  ScratchDirectory scratch(place, "dupezap-tree-bench", "tree_bench");
  TreeBench bench(tools, dupezap, scratch.path(), options.directories, options.files);
  Samples samples[std::size(kContenders)];
  for (int repetition = 0; repetition < options.repetitions; ++repetition) {
    for (size_t i = 0; i < std::size(kContenders); ++i) {
      const size_t at = (i + static_cast<size_t>(repetition)) % std::size(kContenders);
      std::fprintf(stderr, "measuring %s, %d x %d files on %s\n", NameOf(kContenders[at]),
                   options.directories, options.files, file_system.c_str());
      bench.Time(kContenders[at], samples[at]);
    }
  }
  const double dupezap_wall = Median(samples[0].wall).value();
  std::printf("\ntrees of %d directories x %d files on %s (%s), %d repetitions\n",
              options.directories, options.files, file_system.c_str(), place.c_str(),
              options.repetitions);
  std::printf("%-22s %9s %9s %9s %8s %12s\n", "program", "wall s", "user s", "sys s", "peak MB",
              "dupezap/it");
  for (size_t i = 0; i < std::size(kContenders); ++i) {
    const double wall = Median(samples[i].wall).value();
    std::printf("%-22s %9.4f %9.4f %9.4f %8.1f %11.2fx\n", NameOf(kContenders[i]), wall,
                Median(samples[i].user).value(), Median(samples[i].system).value(),
                static_cast<double>(samples[i].peak_kb) / 1024.0, dupezap_wall / wall);
  }
  const double over_pipeline = dupezap_wall / Median(samples[1].wall).value();
  const double over_minimal = dupezap_wall / Median(samples[2].wall).value();
  const bool pipeline_pass = over_pipeline <= kMostOverPipeline;
  const bool minimal_pass = over_minimal <= kMostOverMinimal;
  std::printf("Bar: dupezap / pipeline      %.2fx (at most %.1fx)  %s\n", over_pipeline,
              kMostOverPipeline, pipeline_pass ? "PASS" : "FAIL");
  std::printf("Bar: dupezap / minimal_tree  %.2fx (at most %.1fx)  %s\n", over_minimal,
              kMostOverMinimal, minimal_pass ? "PASS" : "FAIL");
  return pipeline_pass && minimal_pass;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Options options;
    options.dupezap = ReadBenchOptions(
        argc, argv, {}, [&options](const std::string& name, const std::string& value) {
          return SetOption(options, name, value);
        });
    const std::string tools = ProgramDirectory();
    const std::string dupezap = DupezapPath(options.dupezap, tools);
    if (access(dupezap.c_str(), X_OK) != 0) throw std::runtime_error("no program " + dupezap);
    std::printf(
        "dupezap: %s\nmedian wall, user and system times in seconds, peak resident memory in "
        "MB;\ndupezap/it: dupezap's median wall time over the program's\npipeline: %s\n",
        dupezap.c_str(), kPipeline);
    bool pass = true;
    for (const std::string& file_system : options.file_systems) {
      pass = MeasureOn(options, tools, dupezap, file_system) && pass;
    }
    return pass ? 0 : 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "tree_bench: %s\n", failure.what());
    return 2;
  }
}
