// Runs with --recursive through the real binary on real trees: which
// subdirectories are paired and entered, in what order their files are
// settled and shown, and the subdirectories that are named instead of
// entered (another mount, unreadable, held by another run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/foreign_lock.h"
#include "tests/mount_point.h"
#include "tests/ordinary_user.h"
#include "tests/pty_session.h"
#include "tests/temp_tree.h"

namespace {

const std::string kBanner =
    "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n\n";

// Makes the entries of a tree: "a/b/" a directory, "a/l -> t" a link to t,
// anything else a file whose contents are its own path; parents as needed.
void Build(const TempTree& tree, const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    const size_t arrow = entry.find(" -> ");
    const std::string path = arrow == std::string::npos ? entry : entry.substr(0, arrow);
    std::filesystem::create_directories(std::filesystem::path(tree.Path(path)).parent_path());
    if (arrow != std::string::npos) {
      tree.Link(entry.substr(arrow + 4), path);
    } else if (path.ends_with('/')) {
      tree.MakeDir(path);
    } else {
      tree.Write(path, path);
    }
  }
}

// Everything under `directory`, by path relative to it: directories with a
// closing "/", links with " ->" (never followed).
std::set<std::string> Everything(const std::string& directory) {
  std::set<std::string> found;
  for (auto it = std::filesystem::recursive_directory_iterator(directory);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    std::string relative = it->path().lexically_relative(directory).string();
    if (it->is_symlink()) {
      relative += " ->";
    } else if (it->is_directory()) {
      relative += "/";
    }
    found.insert(relative);
  }
  return found;
}

struct TreeCase {
  std::string name;
  std::vector<std::string> entries;
  std::vector<std::string> arguments;
  std::string output;  // after the banner
  std::set<std::string> left_in_del;
  int exit_code = 0;
};

class TreeWalk : public testing::TestWithParam<TreeCase> {};

// Each case also with several pairs under way at once, as a network file
// system has them: the same output, byte for byte.
TEST_P(TreeWalk, SettlesThePairedSubdirectoriesAtEveryDepth) {
  const TreeCase& c = GetParam();
  for (const std::string walk : {"", "several"}) {
    SCOPED_TRACE(walk);
    const TempTree tree;
    Build(tree, c.entries);
    const std::set<std::string> reference_before = Everything(tree.Path("ref"));
    const BinaryRun run = RunDupezap(c.arguments, {.directory = tree.root(), .walk = walk});
    EXPECT_EQ(run.out, kBanner + c.output) << run.err;
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(Everything(tree.Path("del")), c.left_in_del);
    EXPECT_EQ(Everything(tree.Path("ref")), reference_before);
  }
}

// Three levels of the same directories, each holding a duplicate and a file
// of its own.
const std::vector<std::string> kMirrored = {"ref/x",     "ref/a/x",   "ref/a/b/x",   "ref/a/b/c/x",
                                            "del/x",     "del/y",     "del/a/x",     "del/a/y",
                                            "del/a/b/x", "del/a/b/y", "del/a/b/c/x", "del/a/b/c/y"};
const std::set<std::string> kMirroredLeft = {"y",     "a/",     "a/y",    "a/b/",
                                             "a/b/y", "a/b/c/", "a/b/c/y"};

INSTANTIATE_TEST_SUITE_P(
    Cases, TreeWalk,
    testing::Values(
        TreeCase{"Mirrored",
                 kMirrored,
                 {"--recursive", "ref", "del", "/Y"},
                 "DEL\\x\nDEL\\a\\x\nDEL\\a\\b\\x\nDEL\\a\\b\\c\\x\n"
                 "       4 fichier(s) effacé(s).\n",
                 kMirroredLeft},
        // The separator that closes the shown deletion directory, and the
        // option anywhere on the line.
        TreeCase{"MirroredWithSlashes",
                 kMirrored,
                 {"ref/", "del/", "/Y", "--recursive"},
                 "DEL/x\nDEL/a/x\nDEL/a/b/x\nDEL/a/b/c/x\n       4 fichier(s) effacé(s).\n",
                 kMirroredLeft},
        // Subdirectory names as they are on disk, behind the upper-cased
        // deletion directory.
        TreeCase{"NamesAsOnDisk",
                 {"ref/Été 2024/IMG_0001.JPG", "del/Été 2024/IMG_0001.JPG"},
                 {"--recursive", "ref", "del", "/Y"},
                 "DEL\\Été 2024\\IMG_0001.JPG\n       1 fichier(s) effacé(s).\n",
                 {"Été 2024/"}},
        TreeCase{
            "WithoutTheOptionOnlyTheTop",
            kMirrored,
            {"ref", "del", "/Y"},
            "DEL\\x\n       1 fichier(s) effacé(s).\n",
            {"y", "a/", "a/x", "a/y", "a/b/", "a/b/x", "a/b/y", "a/b/c/", "a/b/c/x", "a/b/c/y"}},
        // No counterpart, a file, a link or a directory on the other side:
        // nothing entered, nothing said.
        TreeCase{"CounterpartsMissingOrOfAnotherType",
                 {"ref/x", "del/x", "del/a/x", "ref/b", "del/b/x", "ref/real/x", "ref/c -> real",
                  "del/c/x", "ref/d/x", "del/d"},
                 {"--recursive", "ref", "del", "/Y"},
                 "DEL\\x\n       1 fichier(s) effacé(s).\n",
                 {"a/", "a/x", "b/", "b/x", "c/", "c/x", "d"}},
        // The file specification picks file names at every depth, never the
        // names of directories.
        TreeCase{"FileSpecificationAtDepth",
                 {"ref/a/p.jpg", "ref/a/q.txt", "ref/a/sub/r.jpg", "ref/a/sub/s.txt", "del/a/p.jpg",
                  "del/a/q.txt", "del/a/sub/r.jpg", "del/a/sub/s.txt"},
                 {"--recursive", "ref/*.jpg", "del", "/Y"},
                 "DEL\\a\\p.jpg\nDEL\\a\\sub\\r.jpg\n       2 fichier(s) effacé(s).\n",
                 {"a/", "a/q.txt", "a/sub/", "a/sub/s.txt"}},
        TreeCase{"ASpecificationThatMatchesNothingAnywhere",
                 {"ref/a/x", "del/a/x"},
                 {"--recursive", "ref/*.png", "del", "/Y"},
                 "       Ancun doublon trouvé de REF/*.PNG dans DEL\\*.*\n",
                 {"a/", "a/x"}},
        // A reference whose top holds only subdirectories is a reference.
        TreeCase{"AReferenceOfSubdirectoriesAlone",
                 {"ref/2024/x", "del/2024/x"},
                 {"--recursive", "ref", "del", "/Y"},
                 "DEL\\2024\\x\n       1 fichier(s) effacé(s).\n",
                 {"2024/"}},
        TreeCase{"HiddenDirectoriesPassedOver",
                 {"ref/.h/x", "del/.h/x", "ref/a/.git/x", "del/a/.git/x", "ref/a/x", "del/a/x"},
                 {"--recursive", "ref", "del", "/Y"},
                 "DEL\\a\\x\n       1 fichier(s) effacé(s).\n",
                 {".h/", ".h/x", "a/", "a/.git/", "a/.git/x"}},
        // A link in either tree is never followed, even to a directory that
        // is the counterpart itself.
        TreeCase{"LinksToDirectoriesInBothTrees",
                 {"ref/a/x", "ref/l/x", "del/l -> ../ref/a", "ref/m -> a", "del/m/x",
                  "del/n -> ../ref/l"},
                 {"--recursive", "ref", "del", "/Y"},
                 "       Ancun doublon trouvé de REF\\*.* dans DEL\\*.*\n",
                 {"l ->", "m/", "m/x", "n ->"}},
        // List-only shows the same paths.
        TreeCase{"ListOnly",
                 kMirrored,
                 {"--recursive", "ref", "del", "/L"},
                 "DEL\\x\nDEL\\a\\x\nDEL\\a\\b\\x\nDEL\\a\\b\\c\\x\n"
                 "       4 doublon(s) trouvé(s).\n",
                 {"x", "y", "a/", "a/x", "a/y", "a/b/", "a/b/x", "a/b/y", "a/b/c/", "a/b/c/x",
                  "a/b/c/y"}}),
    [](const testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

class TreeWalkTest : public testing::Test {
 protected:
  BinaryRun Run(const std::vector<std::string>& arguments, const std::string& directory = "",
                const std::optional<std::string>& input = std::nullopt) {
    return RunDupezap(
        arguments,
        {.directory = directory.empty() ? tree.root() : tree.Path(directory), .input = input});
  }
  TempTree tree;
};

TEST_F(TreeWalkTest, AMissingReferenceIsStillRefused) {
  Build(tree, {"del/a/x"});
  const BinaryRun run = Run({"--recursive", "ref", "del", "/Y"});
  EXPECT_EQ(run.out, "Erreur: chemin introuvable - REF\\*.*\n");
  EXPECT_EQ(run.exit_code, 2);
}

// The reference's own copy of the deletion directory, and the deletion
// tree's own copy of the reference, are never paired with anything.
TEST_F(TreeWalkTest, TheTwoNamedDirectoriesNestedEitherWay) {
  Build(tree, {"w/x", "w/s/y", "w/copie/x", "w/copie/s/y", "w/copie/copie/x"});
  BinaryRun run = Run({"--recursive", ".", "copie", "/Y"}, "w");
  EXPECT_EQ(run.out, kBanner + "COPIE\\x\nCOPIE\\s\\y\n       2 fichier(s) effacé(s).\n");
  EXPECT_EQ(Everything(tree.Path("w")),
            (std::set<std::string>{"x", "s/", "s/y", "copie/", "copie/s/", "copie/copie/",
                                   "copie/copie/x"}));

  Build(tree, {"v/x", "v/s/y", "v/orig/x", "v/orig/s/y", "v/orig/orig/x"});
  run = Run({"--recursive", "orig", ".", "/Y"}, "v");
  EXPECT_EQ(run.out, kBanner + ".\\x\n.\\s\\y\n       2 fichier(s) effacé(s).\n");
  EXPECT_EQ(Everything(tree.Path("v")),
            (std::set<std::string>{"s/", "orig/", "orig/x", "orig/s/", "orig/s/y", "orig/orig/",
                                   "orig/orig/x"}));
}

// The order of a directory's entries as the file system gives them.
std::vector<std::string> ListingOrder(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// What a walk shows of `relative` (under both roots): its files that the
// reference holds, in listing order, then each paired subdirectory's.
void ExpectedWalk(const std::string& ref, const std::string& del, const std::string& relative,
                  const std::string& shown, std::vector<std::string>& lines) {
  const std::vector<std::string> names = ListingOrder(del + relative);
  for (const std::string& name : names) {
    if (std::filesystem::is_regular_file(del + relative + name) &&
        std::filesystem::is_regular_file(ref + relative + name)) {
      lines.push_back(shown + name);
    }
  }
  for (const std::string& name : names) {
    if (std::filesystem::is_directory(del + relative + name) &&
        std::filesystem::is_directory(ref + relative + name)) {
      ExpectedWalk(ref, del, relative + name + "/", shown + name + "\\", lines);
    }
  }
}

// Files first, then subdirectories, each in listing order, depth first; a
// list-only run shows what a run with /Y deletes, in the same order.
TEST_F(TreeWalkTest, FilesFirstThenSubdirectoriesInListingOrderAndListOnlyAsDeletes) {
  std::vector<std::string> entries;
  for (const char* top : {"a", "b", "c"}) {
    for (const char* sub : {"", "/d", "/e", "/d/f"}) {
      for (const char* file : {"1", "2", "3", "4"}) {
        const std::string path = std::string(top) + sub + "/" + file;
        entries.push_back("del/" + path);
        if (std::string(file) != "4") entries.push_back("ref/" + path);
      }
    }
  }
  entries.insert(entries.end(), {"ref/1", "del/1", "del/2"});
  Build(tree, entries);
  std::vector<std::string> expected;
  ExpectedWalk(tree.Path("ref/"), tree.Path("del/"), "", "DEL\\", expected);
  ASSERT_EQ(expected.size(), 1u + 3 * 4 * 3);

  const BinaryRun listed = Run({"--recursive", "ref", "del", "/L"});
  const BinaryRun deleted = Run({"--recursive", "ref", "del", "/Y"});
  ASSERT_TRUE(listed.out.starts_with(kBanner));
  ASSERT_TRUE(deleted.out.starts_with(kBanner));
  std::vector<std::string> listed_lines = Lines(listed.out.substr(kBanner.size()));
  std::vector<std::string> deleted_lines = Lines(deleted.out.substr(kBanner.size()));
  ASSERT_FALSE(listed_lines.empty());
  ASSERT_FALSE(deleted_lines.empty());
  EXPECT_EQ(listed_lines.back(), "       37 doublon(s) trouvé(s).");
  EXPECT_EQ(deleted_lines.back(), "       37 fichier(s) effacé(s).");
  listed_lines.pop_back();
  deleted_lines.pop_back();
  EXPECT_EQ(listed_lines, expected);
  EXPECT_EQ(deleted_lines, expected);
}

// "Tout" holds for the rest of the whole tree.
TEST_F(TreeWalkTest, TheAnswerAllHoldsForTheRestOfTheTree) {
  Build(tree, {"ref/x", "ref/a/x", "ref/a/b/x", "del/x", "del/a/x", "del/a/b/x"});
  const BinaryRun run = Run({"--recursive", "ref", "del"}, "", "n\nt\n");
  EXPECT_EQ(run.out, kBanner +
                         "Effacer DEL\\x (Oui/Non/Tout) ?\nn\n"
                         "Effacer DEL\\a\\x (Oui/Non/Tout) ?\nt\n"
                         "DEL\\a\\x\nDEL\\a\\b\\x\n       2 fichier(s) effacé(s).\n");
  EXPECT_EQ(Everything(tree.Path("del")), (std::set<std::string>{"x", "a/", "a/b/"}));
}

TEST_F(TreeWalkTest, SameContentAtDepth) {
  Build(tree, {"ref/a/b/", "del/a/b/"});
  tree.Write("ref/a/b/same", "bytes");
  tree.Write("del/a/b/same", "bytes");
  tree.Write("ref/a/b/other", "one");
  tree.Write("del/a/b/other", "two");
  const BinaryRun run = Run({"--recursive", "--same-content", "ref", "del", "/Y"});
  EXPECT_EQ(run.out, kBanner +
                         "DEL\\a\\b\\same\n       1 fichier(s) effacé(s).\n"
                         "       1 fichier(s) gardé(s) : contenu différent.\n");
  EXPECT_EQ(Everything(tree.Path("del")), (std::set<std::string>{"a/", "a/b/", "a/b/other"}));
}

// A bind mount of the reference, and a file system of its own, inside the
// deletion tree: named, never entered, and no failure.
TEST_F(TreeWalkTest, AnotherMountInsideTheDeletionTreeIsNamedAndNotEntered) {
  Build(tree, {"ref/m/x", "del/m/", "ref/a/t/x", "del/a/t/"});
  const MountPoint bind = MountPoint::Bind(tree.Path("ref/m"), tree.Path("del/m"));
  const MountPoint tmpfs = MountPoint::Tmpfs(tree.Path("del/a/t"));
  tree.Write("del/a/t/x");
  BinaryRun run = Run({"--recursive", "ref", "del", "/Y"});
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_TRUE(run.out.starts_with(kBanner)) << run.out;
  std::vector<std::string> lines = Lines(run.out.substr(kBanner.size()));
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines,
            (std::vector<std::string>{"       Ancun doublon trouvé de REF\\*.* dans DEL\\*.*",
                                      "DEL\\a\\t\\ [MONTAGE]", "DEL\\m\\ [MONTAGE]"}));
  EXPECT_TRUE(tree.Exists("ref/m/x"));
  EXPECT_TRUE(tree.Exists("del/a/t/x"));
}

// A reference subdirectory that is a view (a bind mount) of a deletion
// directory the run holds: the run's own lock is no other run's, and the
// pair is entered.
// The same with several pairs under way at once.
TEST_F(TreeWalkTest, AReferenceViewOfADeletionDirectoryHeldByTheRun) {
  for (const std::string walk : {"", "several"}) {
    SCOPED_TRACE(walk);
    const TempTree tree;
    Build(tree, {"ref/a/c/", "del/a/y", "del/a/c/y", "del/a/c/z"});
    const MountPoint bind = MountPoint::Bind(tree.Path("del/a"), tree.Path("ref/a/c"));
    BinaryRun run =
        RunDupezap({"--recursive", "ref", "del", "/Y"}, {.directory = tree.root(), .walk = walk});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, kBanner + "DEL\\a\\c\\y\n       1 fichier(s) effacé(s).\n");
    EXPECT_TRUE(tree.Exists("del/a/y"));
    EXPECT_FALSE(tree.Exists("del/a/c/y"));
    EXPECT_TRUE(tree.Exists("del/a/c/z"));
  }
}

// An unreadable subdirectory on either side is named, and the run goes on
// and ends with 1.
struct UnreadableCase {
  std::string closed;
};

class UnreadableSubdirectory : public TreeWalkTest,
                               public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSubdirectory, IsNamedAndTheRunGoesOn) {
  Build(tree, {"ref/p/x", "del/p/x", "ref/q/x", "del/q/x"});
  tree.GiveToOrdinaryUser();
  ASSERT_EQ(chmod(tree.Path(GetParam().closed).c_str(), 0), 0);
  const BinaryRun run = RunDupezap({"--recursive", "ref", "del", "/Y"},
                                   {.directory = tree.root(), .as_ordinary_user = true});
  ASSERT_EQ(chmod(tree.Path(GetParam().closed).c_str(), 0755), 0);
  ASSERT_TRUE(run.out.starts_with(kBanner)) << run.out << run.err;
  std::vector<std::string> lines = Lines(run.out.substr(kBanner.size()));
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"       1 fichier(s) effacé(s).",
                                             "DEL\\p\\ [ILLISIBLE]", "DEL\\q\\x"}));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(tree.Exists("del/p/x"));
  EXPECT_TRUE(tree.Exists("ref/p/x"));
}

INSTANTIATE_TEST_SUITE_P(Sides, UnreadableSubdirectory,
                         testing::Values(UnreadableCase{"ref/p"}, UnreadableCase{"del/p"}));

// Another run's lock on either side of a pair: named, not entered, and the
// run ends with 1.
TEST_F(TreeWalkTest, ASubdirectoryHeldByAnotherRunIsNamedAndNotEntered) {
  for (const auto& [held, operation] :
       std::vector<std::pair<std::string, int>>{{"del/s", LOCK_SH}, {"ref/s", LOCK_EX}}) {
    SCOPED_TRACE(held);
    Build(tree, {"ref/s/x", "del/s/x"});
    const ForeignLock lock(tree.Path(held), operation);
    ASSERT_TRUE(lock.held());
    const BinaryRun run = Run({"--recursive", "ref", "del", "/Y"});
    EXPECT_EQ(run.out, kBanner +
                           "DEL\\s\\ [OCCUPÉ]\n"
                           "       Ancun doublon trouvé de REF\\*.* dans DEL\\*.*\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(tree.Exists("del/s/x"));
  }
}

// A run holds the pair it is in as it holds its two named directories: a
// second run that names that pair while the first waits for an answer
// there is refused.
TEST_F(TreeWalkTest, APairInHandIsHeldAgainstAnotherRun) {
  Build(tree, {"ref/s/a", "del/s/a"});
  PtySession session({"--recursive", "ref", "del"}, tree.root());
  ASSERT_TRUE(session.WaitForQuestion(1)) << session.output();
  const BinaryRun second = Run({"ref/s", "del/s", "/Y"});
  EXPECT_EQ(second.out, "Erreur: un autre DupeZap travaille déjà dans ces répertoires.\n");
  EXPECT_EQ(second.exit_code, 2);
  EXPECT_TRUE(tree.Exists("del/s/a"));
  session.Send("n\r");
  EXPECT_EQ(session.Wait(), 0) << session.output();
}

// A subdirectory renamed away and replaced by a link to its counterpart
// while a question about one of its files waits: the run goes on in the
// directory that it holds, and never reaches the reference through the link.
TEST_F(TreeWalkTest, ASubdirectorySwappedForALinkWhileAQuestionWaits) {
  Build(tree, {"ref/s/a", "ref/s/b", "ref/s/t/c", "del/s/a", "del/s/b", "del/s/t/c"});
  PtySession session({"--recursive", "ref", "del"}, tree.root());
  ASSERT_TRUE(session.WaitForQuestion(1)) << session.output();
  ASSERT_EQ(rename(tree.Path("del/s").c_str(), tree.Path("del/s.away").c_str()), 0);
  tree.Link("../ref/s", "del/s");
  session.Send("t\r");
  EXPECT_EQ(session.Wait(), 0) << session.output();
  EXPECT_NE(session.output().find("3 fichier(s) effac"), std::string::npos) << session.output();
  EXPECT_EQ(Everything(tree.Path("del")), (std::set<std::string>{"s ->", "s.away/", "s.away/t/"}));
  EXPECT_EQ(Everything(tree.Path("ref")),
            (std::set<std::string>{"s/", "s/a", "s/b", "s/t/", "s/t/c"}));
}

// Makes `name` in the directory open as `fd`, with its name as contents.
void WriteAt(int fd, const char* name) {
  const int file = openat(fd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  ASSERT_GE(file, 0) << name;
  ASSERT_EQ(write(file, name, 1), 1);
  close(file);
}

// The same tree under both `ref` and `del`: `levels` directories d/d/d...,
// each with a file x, the first `siblings` below the top also with e/x.
void MakeDeepTrees(const TempTree& tree, int levels, int siblings) {
  for (const char* side : {"ref", "del"}) {
    tree.MakeDir(side);
    int fd = open(tree.Path(side).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int level = 0; level < levels; ++level) {
      WriteAt(fd, "x");
      if (level >= 1 && level <= siblings) {
        ASSERT_EQ(mkdirat(fd, "e", 0755), 0);
        const int e = openat(fd, "e", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        WriteAt(e, "x");
        close(e);
      }
      if (level + 1 == levels) break;
      ASSERT_EQ(mkdirat(fd, "d", 0755), 0);
      const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ASSERT_GE(next, 0);
      close(fd);
      fd = next;
    }
    close(fd);
  }
}

// Keeps the limit of open descriptors at `limit` while it lives; the
// program run meanwhile inherits it.
class DescriptorLimit {
 public:
  explicit DescriptorLimit(rlim_t limit) {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }
  DescriptorLimit(const DescriptorLimit&) = delete;
  DescriptorLimit& operator=(const DescriptorLimit&) = delete;

 private:
  rlimit saved_{};
};

// A thousand levels, under the usual limit of descriptors: the walk keeps a
// bounded number open and climbs back through "..", also to the siblings
// far above the deepest level.
// The same with several pairs under way at once.
TEST_F(TreeWalkTest, AThousandLevelsUnderTheUsualLimitOfDescriptors) {
  for (const std::string walk : {"", "several"}) {
    SCOPED_TRACE(walk);
    const TempTree tree;
    MakeDeepTrees(tree, 1000, 10);
    BinaryRun run;
    {
      const DescriptorLimit limit(1024);
      run =
          RunDupezap({"--recursive", "ref", "del", "/Y"}, {.directory = tree.root(), .walk = walk});
    }
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "       1010 fichier(s) effacé(s).") << run.out.substr(0, 400);
    EXPECT_EQ(lines.size(), 2u + 1010 + 1);
    std::string deepest = "DEL\\";
    for (int level = 1; level < 1000; ++level) deepest += "d\\";
    EXPECT_NE(std::find(lines.begin(), lines.end(), deepest + "x"), lines.end());
  }
}

// A limit of descriptors far below the usual: the walk keeps as few
// levels open as the limit leaves room for, and the whole tree is walked,
// also with the two files of each comparison open.
TEST_F(TreeWalkTest, ADeepTreeUnderALowLimitOfDescriptors) {
  MakeDeepTrees(tree, 200, 40);
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{"/L"}, {"--same-content", "/L"}}) {
    std::vector<std::string> arguments{"--recursive", "ref", "del"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    BinaryRun run;
    {
      const DescriptorLimit limit(64);
      run = Run(arguments);
    }
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "       240 doublon(s) trouvé(s).") << options.front() << "\n"
                                                                << run.out.substr(0, 400);
  }
}

}  // namespace
