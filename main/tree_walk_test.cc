// Walks of two trees in one process, over the in-memory file system: how
// many directories stay open at any depth, and a directory that moves while
// the walk is below it.
#include "main/tree_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main/run.h"
#include "platform/console/doubles/scripted_console.h"
#include "platform/files/doubles/forwarding_file_system.h"
#include "platform/files/doubles/memory_file_system.h"

namespace {

// Two chains of `levels` directories /ref/d/d/... and /del/d/d/..., each
// with a file x, and beside the first directory of each chain a sibling e
// made after it (so listed after it) with a file x.
void MakeChains(MemoryFileSystem& files, int levels) {
  for (const char* side : {"/ref", "/del"}) {
    std::string path = side;
    for (int level = 0; level < levels; ++level) {
      files.MakeFile(path + "/x");
      path += "/d";
      files.MakeDirectory(path);
    }
    files.MakeFile(std::string(side) + "/d/e/x");
  }
}

// Counts the subdirectories held open at once (every HeldDirectory that the
// walk opened and has not let go), through the directories that it gives.
class CountingHeld : public ForwardingFileSystem {
 public:
  explicit CountingHeld(MemoryFileSystem& inner)
      : ForwardingFileSystem(static_cast<FileSystem&>(inner)) {}

  OpenedSubdirectory OpenSubdirectory(HeldDirectory& parent, std::string_view name,
                                      bool same_mount) override {
    OpenedSubdirectory opened = ForwardingFileSystem::OpenSubdirectory(parent, name, same_mount);
    Note(opened.directory);
    return opened;
  }
  std::shared_ptr<HeldDirectory> OpenParent(HeldDirectory& child) override {
    std::shared_ptr<HeldDirectory> parent = ForwardingFileSystem::OpenParent(child);
    Note(parent);
    ++climbs_;
    return parent;
  }

  size_t most_held() const { return most_held_; }
  int climbs() const { return climbs_; }

 private:
  void Note(const std::shared_ptr<HeldDirectory>& directory) {
    if (directory) held_.push_back(directory);
    std::erase_if(held_, [](const std::weak_ptr<HeldDirectory>& held) { return held.expired(); });
    most_held_ = std::max(most_held_, held_.size());
  }

  std::vector<std::weak_ptr<HeldDirectory>> held_;
  size_t most_held_ = 0;
  int climbs_ = 0;
};

TEST(TreeWalkRunTest, HoldsABoundedNumberOfDirectoriesAtAnyDepth) {
  MemoryFileSystem files;
  MakeChains(files, 200);
  CountingHeld counting(files);
  ScriptedConsole console(80, 25, true, true);
  const RunOutcome outcome = RunDupeZap({"--recursive", "\\ref", "\\del", "/Y"}, counting, console);
  EXPECT_EQ(outcome.exit_code, 0) << console.output();
  EXPECT_EQ(console.OutputLines().back(), "       201 fichier(s) effacé(s).");
  EXPECT_FALSE(files.Exists("/del/d/e/x"));
  // Both sides of 32 pairs above the one in hand, that pair, and the pair
  // being opened or climbed to.
  EXPECT_LE(counting.most_held(), 2u * 34);
  // Back from the deepest level, each pair whose handles were closed is
  // opened again through "..", both sides, on the way up to e.
  EXPECT_GE(counting.climbs(), 2 * (200 - 33));
}

// Takes /del/d/d out of /del/d at the walk's first climb through "..", as
// another program moving it away would: its ".." is no longer /del/d.
class MovingAtFirstClimb : public ForwardingFileSystem {
 public:
  explicit MovingAtFirstClimb(MemoryFileSystem& inner)
      : ForwardingFileSystem(static_cast<FileSystem&>(inner)), inner_(inner) {}
  std::shared_ptr<HeldDirectory> OpenParent(HeldDirectory& child) override {
    if (!moved_) inner_.Remove("/del/d/d");
    moved_ = true;
    return ForwardingFileSystem::OpenParent(child);
  }

 private:
  MemoryFileSystem& inner_;
  bool moved_ = false;
};

// The walk climbs back only to the very directory it left: when a directory
// moved, the branch that it can no longer reach is named and left alone,
// and the run ends with 1.
TEST(TreeWalkRunTest, ADirectoryMovedBelowTheWalkEndsItsBranchSafely) {
  MemoryFileSystem files;
  MakeChains(files, 40);
  MovingAtFirstClimb moving(files);
  ScriptedConsole console(80, 25, true, true);
  const RunOutcome outcome = RunDupeZap({"--recursive", "\\ref", "\\del", "/Y"}, moving, console);
  EXPECT_EQ(outcome.exit_code, 1);
  const std::vector<Text> lines = console.OutputLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\\DEL\\d\\ [DÉPLACÉ]"), lines.end())
      << console.output();
  EXPECT_EQ(lines.back(), "       40 fichier(s) effacé(s).");
  EXPECT_TRUE(files.Exists("/del/d/e/x"));
  EXPECT_TRUE(files.Exists("/ref/d/e/x"));
}

}  // namespace
