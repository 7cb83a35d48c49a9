// Runs with --recursive that have several pairs of directories under way at
// once (as on a network file system; forced here through dupezap_walks, on
// the local disk), against the walk pair by pair on the same trees: the
// same output byte for byte, the same exit code and the same trees left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/child_process.h"
#include "tests/foreign_lock.h"
#include "tests/temp_tree.h"

namespace {

// Everything under `directory`, by path relative to it, directories with a
// closing "/".
std::set<std::string> Everything(const std::string& directory) {
  std::set<std::string> found;
  for (auto it = std::filesystem::recursive_directory_iterator(directory);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    std::string relative = it->path().lexically_relative(directory).string();
    if (it->is_directory()) relative += "/";
    found.insert(relative);
  }
  return found;
}

// Two trees of directories up to four levels deep, from `seed`: each
// directory with up to a dozen files, most of them also in the reference
// tree, some of those with other contents; up to four subdirectories, a few
// without a counterpart or with a file for one, one hidden now and then.
class GeneratedTrees {
 public:
  GeneratedTrees(unsigned seed, const TempTree& tree) : random_(seed), tree_(tree) {
    tree_.MakeDir("ref");
    tree_.MakeDir("del");
    Make("", 0);
  }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  void Make(const std::string& relative, int depth) {
    const int files = Below(13);
    for (int i = 0; i < files; ++i) {
      const std::string name = "f" + std::to_string(i) + "_" + std::to_string(Below(1000));
      tree_.Write("del/" + relative + name, "contents");
      if (Below(10) < 6)
        tree_.Write("ref/" + relative + name, Below(5) == 0 ? "other" : "contents");
    }
    if (depth == 4) return;
    const int subdirectories = Below(5);
    for (int i = 0; i < subdirectories; ++i) {
      const std::string name = (Below(20) == 0 ? ".s" : "s") + std::to_string(i) + "/";
      tree_.MakeDir("del/" + relative + name);
      const int kind = Below(20);
      if (kind == 0) continue;  // no counterpart
      if (kind == 1) {
        tree_.Write("ref/" + relative + name.substr(0, name.size() - 1));
        continue;
      }
      tree_.MakeDir("ref/" + relative + name);
      Make(relative + name, depth + 1);
    }
  }

  std::mt19937 random_;
  const TempTree& tree_;
};

struct RunKind {
  std::string name;
  std::vector<std::string> arguments;
};

class SeveralPairs : public testing::TestWithParam<RunKind> {};

// A subdirectory held/ in both trees, with a duplicate in it, for another
// run to hold locked.
void AddPairToHold(const TempTree& tree) {
  std::filesystem::create_directories(tree.Path("ref/held"));
  std::filesystem::create_directories(tree.Path("del/held"));
  tree.Write("ref/held/x");
  tree.Write("del/held/x");
}

TEST_P(SeveralPairs, GiveTheOutputOfTheWalkPairByPair) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    const TempTree one_tree;
    const GeneratedTrees one_made(seed, one_tree);
    // Another run's lock on one subdirectory, which is then named.
    AddPairToHold(one_tree);
    const ForeignLock one_lock(one_tree.Path("ref/held"), LOCK_EX);
    const BinaryRun one =
        RunDupezap(GetParam().arguments, {.directory = one_tree.root(), .walk = "one"});
    ASSERT_EQ(one.exit_code, 1) << one.out << one.err;
    ASSERT_NE((one.out + one.err).find("DEL\\held\\ [OCCUPÉ]\n"), std::string::npos)
        << one.out << one.err;
    for (const std::string walk : {"several=3", "several"}) {
      SCOPED_TRACE(walk);
      const TempTree tree;
      const GeneratedTrees made(seed, tree);
      AddPairToHold(tree);
      const ForeignLock lock(tree.Path("ref/held"), LOCK_EX);
      const BinaryRun several =
          RunDupezap(GetParam().arguments, {.directory = tree.root(), .walk = walk});
      EXPECT_EQ(several.out, one.out) << several.err;
      EXPECT_EQ(several.err, one.err);
      EXPECT_EQ(several.exit_code, one.exit_code);
      EXPECT_EQ(Everything(tree.Path("del")), Everything(one_tree.Path("del")));
      EXPECT_EQ(Everything(tree.Path("ref")), Everything(one_tree.Path("ref")));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SeveralPairs,
    testing::Values(RunKind{"Deleting", {"--recursive", "ref", "del", "/Y"}},
                    RunKind{"ListingOnly", {"--recursive", "ref", "del", "/L"}},
                    RunKind{"SameContent", {"--recursive", "--same-content", "ref", "del", "/Y"}},
                    RunKind{"Pattern", {"--recursive", "ref/f1*", "del", "/Y"}},
                    RunKind{"NullPaths", {"--recursive", "--null", "ref", "del", "/Y"}},
                    RunKind{"NullPathsListed", {"--recursive", "--null", "ref", "del", "/L"}}),
    [](const testing::TestParamInfo<RunKind>& info) { return info.param.name; });

// Two directories of 5,000 duplicates with long names among forty small
// ones: the lines of the one after the other, more than a pair may hold
// back, wait until the output comes to it, then go out as they come.
TEST(SeveralPairsTest, VeryLargeDirectoriesAmongManySmallOnes) {
  const std::string long_name(200, 'n');
  std::vector<BinaryRun> runs;
  for (const std::string walk : {"one", "several=4"}) {
    SCOPED_TRACE(walk);
    const TempTree tree;
    for (const char* side : {"ref", "del"}) {
      tree.MakeDir(side);
      for (int d = 0; d < 40; ++d) {
        const std::string directory = std::string(side) + "/small" + std::to_string(d) + "/";
        tree.MakeDir(directory);
        for (int f = 0; f < 5; ++f) tree.Write(directory + "file" + std::to_string(f));
      }
      for (const char* large : {"/large", "/larger"}) {
        tree.MakeDir(side + std::string(large));
        for (int f = 0; f < 5000; ++f) {
          tree.Write(side + std::string(large) + "/" + long_name + std::to_string(f));
        }
      }
    }
    runs.push_back(
        RunDupezap({"--recursive", "ref", "del", "/Y"}, {.directory = tree.root(), .walk = walk}));
    EXPECT_EQ(runs.back().exit_code, 0) << runs.back().err;
    EXPECT_EQ(Everything(tree.Path("del")).size(), 42u);
  }
  EXPECT_EQ(Lines(runs[0].out).back(), "       10200 fichier(s) effacé(s).");
  EXPECT_TRUE(runs[1].out == runs[0].out);
}

// The paths that a run shows as deleted, in the order shown.
std::vector<std::string> ShownPaths(const std::string& output) {
  std::vector<std::string> shown;
  for (const std::string& line : Lines(output)) {
    if (line.starts_with("DEL\\") && line.find(' ') == std::string::npos) {
      shown.push_back(line.substr(4));
    }
  }
  return shown;
}

// A read-only duplicate, which ends the run with a fatal error, in one
// directory while others are under way: every file deleted by then, in any
// directory, is shown, in the walk's order, then the fatal line, once, last.
TEST(SeveralPairsTest, AFailureInOneDirectoryWhileOthersAreUnderWay) {
  const std::string fatal = "ERREUR FATALE: Erreur de chemin/d'accès au fichier.";
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const TempTree tree;
    std::vector<std::string> order;  // every duplicate, in the walk's order
    for (const char* side : {"ref", "del"}) {
      tree.MakeDir(side);
      for (int d = 0; d < 30; ++d) {
        const std::string directory = "d" + std::to_string(d);
        tree.MakeDir(std::string(side) + "/" + directory);
        for (int f = 0; f < 40; ++f)
          tree.Write(side + ("/" + directory + "/f") + std::to_string(f));
      }
    }
    const std::string read_only =
        "del/d" + std::to_string(7 + 5 * round) + "/f" + std::to_string(10 * round);
    tree.MakeReadOnly(read_only);
    for (const auto& directory : std::filesystem::directory_iterator(tree.Path("del"))) {
      for (const auto& file : std::filesystem::directory_iterator(directory.path())) {
        order.push_back(directory.path().filename().string() + "\\" +
                        file.path().filename().string());
      }
    }
    const BinaryRun run = RunDupezap({"--recursive", "ref", "del", "/Y"},
                                     {.directory = tree.root(), .walk = "several=8"});
    EXPECT_EQ(run.exit_code, 1) << run.out;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), fatal);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), fatal), 1);
    EXPECT_EQ(lines.size(), 2 + ShownPaths(run.out).size() + 1) << run.out;
    const std::vector<std::string> shown = ShownPaths(run.out);
    std::set<std::string> gone;
    for (const std::string& path : order) {
      std::string relative = path;
      relative[relative.find('\\')] = '/';
      if (!tree.Exists("del/" + relative)) gone.insert(path);
      EXPECT_TRUE(tree.Exists("ref/" + relative)) << path;
    }
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), gone);
    EXPECT_EQ(shown.size(), gone.size());
    auto at = order.begin();
    for (const std::string& path : shown) {
      at = std::find(at, order.end(), path);
      ASSERT_NE(at, order.end()) << path << " out of the walk's order";
    }
    EXPECT_TRUE(tree.Exists(read_only));
  }
}

}  // namespace

// Files under `directory`, in all its subdirectories.
size_t FilesUnder(const std::string& directory) {
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    if (entry.is_regular_file()) ++files;
  }
  return files;
}

// A run whose output takes nothing more, then stopped: its threads went only
// a little ahead of the output, so the files removed and never shown are a
// few hundred (the lines held back, tens of kilobytes), not every duplicate
// that the threads could reach meanwhile.
TEST(SeveralPairsTest, AStopWhileTheOutputTakesNothingLeavesFewRemovalsUnshown) {
  const TempTree tree;
  constexpr size_t kDirectories = 200;
  constexpr size_t kFiles = 100;
  const std::string long_name(60, 'n');
  for (const char* side : {"ref", "del"}) {
    tree.MakeDir(side);
    for (size_t d = 0; d < kDirectories; ++d) {
      const std::string directory = std::string(side) + "/d" + std::to_string(d) + "/";
      tree.MakeDir(directory);
      for (size_t f = 0; f < kFiles; ++f) tree.Write(directory + long_name + std::to_string(f));
    }
  }
  ChildSpec spec;
  spec.binary = DupezapWalksPath();
  spec.arguments = {"several=16", "--recursive", "ref", "del", "/Y"};
  spec.directory = tree.root();
  spec.out = ChildSpec::Out::kPipe;
  Child child(spec);
  // Held by its output once nothing more goes for half a second.
  size_t left = FilesUnder(tree.Path("del"));
  for (int i = 0; i < 120; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const size_t now = FilesUnder(tree.Path("del"));
    if (now == left && now < kDirectories * kFiles) break;
    left = now;
  }
  child.Signal(SIGTERM);
  const ChildEnd end = child.Wait();
  EXPECT_EQ(end.signal, SIGTERM);
  std::string output;
  char buffer[65536];
  fcntl(child.output_pipe(), F_SETFL, O_NONBLOCK);
  for (ssize_t got; (got = read(child.output_pipe(), buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<size_t>(got));
  }
  const size_t removed = kDirectories * kFiles - FilesUnder(tree.Path("del"));
  const size_t shown = ShownPaths(output).size();
  EXPECT_GT(removed, 0u);
  EXPECT_LE(shown, removed);
  EXPECT_LE(removed - shown, 1000u) << removed << " removed, " << shown << " shown";
  EXPECT_EQ(FilesUnder(tree.Path("ref")), kDirectories * kFiles);
}
