// For many random directory pairs, a /Y run deletes exactly the files of the
// deletion directory whose names are reference names, and changes nothing
// else anywhere.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <random>

#include "tests/binary_runner.h"
#include "tests/temp_tree.h"

namespace {

namespace fs = std::filesystem;

// Names from a small alphabet, so that many collide, with case twins,
// hidden names and accented letters among them.
std::string RandomName(std::mt19937& random) {
  static const std::vector<std::string> pieces = {"a", "A", "b", "B", "é", "É", ".", "x"};
  std::uniform_int_distribution<size_t> length(1, 3), piece(0, pieces.size() - 1);
  std::string name;
  for (size_t i = length(random); i > 0; --i) name += pieces[piece(random)];
  // The names "." and ".." would mean the directory itself and its parent. Three dots drawn in a
  // row give "...", an ordinary hidden name, which is kept.
  return name == "." || name == ".." ? "c" : name;
}

void Populate(const TempTree& tree, const std::string& dir, std::mt19937& random) {
  tree.MakeDir(dir);
  std::uniform_int_distribution<int> count(0, 12), kind(0, 9);
  for (int i = count(random); i > 0; --i) {
    const std::string path = dir + "/" + RandomName(random);
    // A name drawn twice keeps its first entry, so a directory may hold fewer entries than the
    // count drawn.
    if (tree.Exists(path)) continue;
    switch (kind(random)) {
      case 0: tree.Link("../outside", path); break;
      case 1:
        tree.MakeDir(path);
        tree.Write(path + "/a");
        break;
      // The content is the path, so "ref/a" and "del/a" share a name but differ in content: only
      // the name may decide the deletion.
      default: tree.Write(path, path);
    }
  }
}

// Every entry under the root with what identifies its state.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = fs::relative(entry.path(), root).string();
    struct stat st;
    lstat(entry.path().c_str(), &st);
    // lstat describes a link itself rather than its target, and the inode number tells a file from
    // a new one of the same mode and size put in its place.
    entries[relative] = std::to_string(st.st_mode) + ":" + std::to_string(st.st_size) + ":" +
                        std::to_string(st.st_ino);
  }
  return entries;
}

// A link to a regular file does not count, because lstat reports the link. Neither do directories
// or names starting with a dot.
bool IsListedFile(const std::string& dir, const std::string& name) {
  struct stat st;
  return name[0] != '.' && lstat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TEST(Property, DeletesExactlyTheDuplicates) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 random(seed);
    TempTree tree;
    tree.Write("outside");
    Populate(tree, "ref", random);
    Populate(tree, "del", random);
    std::set<std::string> reference_names;
    for (const std::string& name : tree.Names("ref")) {
      if (IsListedFile(tree.Path("ref"), name)) reference_names.insert(name);
    }
    // Taken before the run, then reduced by the files that must go, so one comparison catches both
    // a missed deletion and an unwanted one.
    std::map<std::string, std::string> expected = Snapshot(tree.root());
    for (const std::string& name : tree.Names("del")) {
      if (IsListedFile(tree.Path("del"), name) && reference_names.contains(name)) {
        expected.erase("del/" + name);
      }
    }
    BinaryRun run = RunDupezap({"ref", "del", "/Y"}, {.directory = tree.root()});
    // Without any reference name nothing was erased from the expected state, so exit code 2 must
    // come with an untouched tree.
    if (reference_names.empty()) {
      EXPECT_EQ(run.exit_code, 2) << "seed " << seed << "\n" << run.out;
    } else {
      EXPECT_EQ(run.exit_code, 0) << "seed " << seed << "\n" << run.out;
    }
    EXPECT_EQ(Snapshot(tree.root()), expected) << "seed " << seed << "\n" << run.out;
  }
}

}  // namespace
