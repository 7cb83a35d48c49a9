// Runs with /L through the real binary on real directories: each duplicate
// that a run with /Y would delete is shown, in the same order, and nothing is
// changed.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "tests/binary_runner.h"
#include "tests/child_process.h"
#include "tests/foreign_lock.h"
#include "tests/temp_tree.h"

namespace {

const std::string kBanner =
    "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n\n";

// Everything of a tree that a run could change: each entry's type, mode,
// size, times and content (the target of a link).
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    struct stat st {};
    lstat(path.c_str(), &st);
    std::ostringstream description;
    description << st.st_mode << ' ' << st.st_size << ' ' << st.st_ino << ' ' << st.st_mtim.tv_sec
                << '.' << st.st_mtim.tv_nsec << ' ' << st.st_ctim.tv_sec << '.'
                << st.st_ctim.tv_nsec << ' ';
    if (S_ISLNK(st.st_mode)) {
      description << std::filesystem::read_symlink(entry.path()).string();
    } else if (S_ISREG(st.st_mode)) {
      description << ReadFile(path);
    }
    entries[path.substr(root.size())] = description.str();
  }
  return entries;
}

class ListOnlyTest : public testing::Test {
 protected:
  void SetUp() override {
    tree.MakeDir("ref");
    tree.MakeDir("del");
  }
  void Files(const std::string& dir, const std::vector<std::string>& names) {
    for (const std::string& name : names) tree.Write(dir + "/" + name, "of " + dir + "/" + name);
  }
  BinaryRun Run(const std::vector<std::string>& arguments) {
    return RunDupezap(arguments, {.directory = tree.root()});
  }
  TempTree tree;
};

// The deleted paths that a /Y run printed, or the listed paths of a /L run:
// the lines between the banner and the summary.
std::vector<std::string> PathLines(const BinaryRun& run) {
  EXPECT_EQ(run.out.substr(0, kBanner.size()), kBanner) << run.out;
  std::vector<std::string> lines = Lines(run.out.substr(kBanner.size()));
  if (!lines.empty()) lines.pop_back();
  return lines;
}

// A tree with duplicates among names that are not: case twins, hidden files,
// directories, links and names that are no duplicate.
void MakeMixedTree(TempTree& tree) {
  std::vector<std::string> common;
  for (int i = 0; i < 40; ++i) common.push_back("f" + std::to_string(i * 7 % 40) + ".txt");
  tree.MakeDir("del/sub");
  tree.MakeDir("ref/g1.txt");
  tree.Write("target");
  tree.Link("../target", "del/link.txt");
  tree.Link("../target", "ref/link.txt");
  for (const std::string& name : common) {
    tree.Write("ref/" + name, "r");
    tree.Write("del/" + name, "d");
  }
  for (const char* name : {"A.TXT", ".hidden", "sub", "ref only", "été.txt", "x y.doc"}) {
    tree.Write(std::string("ref/") + name, "r");
  }
  for (const char* name :
       {"a.txt", ".hidden", "del only", "ÉTÉ.TXT", "été.txt", "x y.doc", "g1.txt"}) {
    tree.Write(std::string("del/") + name, "d");
  }
}

TEST_F(ListOnlyTest, ListsWhatADeletionWithoutAskingDeletesInItsOrderAndChangesNothing) {
  for (const std::string reference : {"ref", "ref/f*.TXT", "ref/?1.*"}) {
    TempTree mixed;
    mixed.MakeDir("ref");
    mixed.MakeDir("del");
    MakeMixedTree(mixed);
    const auto before = Snapshot(mixed.root());
    BinaryRun listed = RunDupezap({reference, "del", "/L"}, {.directory = mixed.root()});
    EXPECT_EQ(listed.exit_code, 0) << listed.out;
    EXPECT_EQ(listed.err, "");
    EXPECT_EQ(Snapshot(mixed.root()), before) << reference;

    BinaryRun deleted = RunDupezap({reference, "del", "/Y"}, {.directory = mixed.root()});
    EXPECT_EQ(deleted.exit_code, 0) << deleted.out;
    const std::vector<std::string> paths = PathLines(deleted);
    ASSERT_FALSE(paths.empty()) << reference;
    EXPECT_EQ(PathLines(listed), paths) << reference;
    const std::string count = std::to_string(paths.size());
    EXPECT_EQ(Lines(listed.out).back(), "       " + count + " doublon(s) trouvé(s).");
    EXPECT_EQ(Lines(deleted.out).back(), "       " + count + " fichier(s) effacé(s).");
  }
}

TEST_F(ListOnlyTest, SummaryCountsTheDuplicatesOrSaysThereAreNone) {
  Files("ref", {"a", "b", "c"});
  Files("del", {"b", "d"});
  EXPECT_EQ(Run({"ref", "del", "/L"}).out, kBanner + "DEL\\b\n       1 doublon(s) trouvé(s).\n");
  // Typed in lower case, the option is the same.
  BinaryRun lower = Run({"ref/", "del/", "/l"});
  EXPECT_EQ(lower.out, kBanner + "DEL/b\n       1 doublon(s) trouvé(s).\n");
  EXPECT_EQ(lower.exit_code, 0);
  BinaryRun none = Run({"ref/a*", "del", "/L"});
  EXPECT_EQ(none.out, kBanner + "       Ancun doublon trouvé de REF/A* dans DEL\\*.*\n");
  EXPECT_EQ(none.exit_code, 0);
  EXPECT_EQ(tree.Names("del"), (std::set<std::string>{"b", "d"}));
}

// Twelve duplicates: the count stands behind the same seven blanks as the
// count of deleted files, whatever its length.
TEST_F(ListOnlyTest, ManyDuplicatesAreCountedLikeDeletedFiles) {
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back("n" + std::to_string(i));
  Files("ref", names);
  Files("del", names);
  BinaryRun run = Run({"ref", "del", "/L"});
  EXPECT_EQ(Lines(run.out).back(), "       12 doublon(s) trouvé(s).");
  EXPECT_EQ(tree.Names("del").size(), 12u);
}

// Nothing is deleted, so a read-only duplicate is listed like any other and
// no fatal error ends the run; no answer is read either.
TEST_F(ListOnlyTest, ReadOnlyDuplicateIsListed) {
  Files("ref", {"a", "b"});
  Files("del", {"a", "b"});
  tree.MakeReadOnly("del/a");
  const auto before = Snapshot(tree.root());
  BinaryRun run = Run({"ref", "del", "/L"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  const std::vector<std::string> paths = PathLines(run);
  EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()),
            (std::set<std::string>{"DEL\\a", "DEL\\b"}));
  EXPECT_EQ(Lines(run.out).back(), "       2 doublon(s) trouvé(s).");
  EXPECT_EQ(Snapshot(tree.root()), before);
}

// The list written to a file reads back as the paths, a line each.
TEST_F(ListOnlyTest, ListWrittenToAFileHoldsThePathsALineEach) {
  Files("ref", {"a b", "c"});
  Files("del", {"a b", "c", "d"});
  const std::string list = tree.Path("liste");
  BinaryRun run = RunDupezap({"ref", "del", "/L"}, {.directory = tree.root(), .output_file = list});
  EXPECT_EQ(run.exit_code, 0);
  const std::string content = ReadFile(list);
  const std::vector<std::string> lines = Lines(content);
  ASSERT_EQ(lines.size(), 5u) << content;
  EXPECT_EQ(std::set<std::string>(lines.begin() + 2, lines.begin() + 4),
            (std::set<std::string>{"DEL\\a b", "DEL\\c"}));
  EXPECT_EQ(tree.Names("del"), (std::set<std::string>{"a b", "c", "d"}));
}

// A list-only run takes no exclusive lock: another holder's shared lock on
// either directory does not stop it, while it stops a run that deletes.
TEST_F(ListOnlyTest, SharesTheLocksOfBothDirectories) {
  Files("ref", {"a"});
  Files("del", {"a"});
  for (const char* directory : {"ref", "del"}) {
    const ForeignLock reader(tree.Path(directory), LOCK_SH);
    ASSERT_TRUE(reader.held()) << directory;
    BinaryRun listed = Run({"ref", "del", "/L"});
    EXPECT_EQ(listed.out, kBanner + "DEL\\a\n       1 doublon(s) trouvé(s).\n") << directory;
    EXPECT_EQ(listed.exit_code, 0);
    if (std::string(directory) == "del") {
      BinaryRun deleting = Run({"ref", "del", "/Y"});
      EXPECT_EQ(deleting.out, "Erreur: un autre DupeZap travaille déjà dans ces répertoires.\n");
      EXPECT_EQ(deleting.exit_code, 2);
    }
  }
  EXPECT_TRUE(tree.Exists("del/a"));
}

}  // namespace
