// Two views of the same files, through the real binary: an overlay's merged
// view beside its layers, and a bind mount beside the directory it shows.
// A pair of directories that are one directory seen twice is refused before
// the banner, and a duplicate that is its own reference copy seen through
// another view is kept, while a hard link of it goes as any duplicate; both
// trees stay as they were where a file is one seen twice.
// The mounts need root, as the suite has in CI.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/child_process.h"
#include "tests/mount_point.h"
#include "tests/ordinary_user.h"
#include "tests/pty_session.h"
#include "tests/temp_tree.h"
#include "tests/test_name.h"

namespace {

const std::string kBanner =
    "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n\n";
const std::string kSameDirectory = "Erreur: le répertoire d'effacement est le répertoire test.\n";

using Names = std::set<std::string>;

// The content of a file read through a merged view, or the reason it could
// not be read. Under load this kernel's overlay now and then fails an open
// with ENOMEM, at once followed by one that succeeds, when the upper file
// records as its origin a lower file since removed: such an open is tried
// again; any other failure is the test's to see.
std::string ReadMerged(const std::string& path) {
  int descriptor = -1;
  for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 && errno != ENOMEM) break;
  }
  if (descriptor < 0) return std::string("cannot open: ") + std::strerror(errno);
  std::string content;
  char buffer[4096];
  ssize_t count;
  while ((count = read(descriptor, buffer, sizeof buffer)) > 0) content.append(buffer, count);
  const int error = errno;
  close(descriptor);
  if (count < 0) return std::string("cannot read: ") + std::strerror(error);
  return content;
}

// ov/lower and ov/upper seen as one tree at ov/merged: only-upper.txt and a
// newer both.txt in the upper layer, only-lower.txt, an older both.txt and a
// directory sub/ of its own in the lower one. The mount goes before the tree.
class OverlayTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!RunsAsRoot()) GTEST_SKIP() << "mounting an overlay needs root";
    for (const char* directory :
         {"ov", "ov/lower", "ov/lower/sub", "ov/upper", "ov/work", "ov/merged"}) {
      tree.MakeDir(directory);
    }
    tree.Write("ov/upper/only-upper.txt", "U\n");
    tree.Write("ov/upper/both.txt", "new\n");
    tree.Write("ov/lower/both.txt", "old\n");
    tree.Write("ov/lower/only-lower.txt", "L\n");
    tree.Write("ov/lower/sub/s.txt", "S\n");
    mount.emplace(MountPoint::Overlay(tree.Path("ov/lower"), tree.Path("ov/upper"),
                                      tree.Path("ov/work"), tree.Path("ov/merged")));
  }

  void ExpectLayersUnchanged() const {
    EXPECT_EQ(tree.Names("ov/upper"), (Names{"both.txt", "only-upper.txt"}));
    EXPECT_EQ(tree.Names("ov/lower"), (Names{"both.txt", "only-lower.txt", "sub"}));
    EXPECT_EQ(tree.Names("ov/lower/sub"), Names{"s.txt"});
    EXPECT_EQ(tree.Names("ov/merged"),
              (Names{"both.txt", "only-lower.txt", "only-upper.txt", "sub"}));
  }

  BinaryRun Run(const std::vector<std::string>& arguments, const std::string& input = "") const {
    return RunDupezap(arguments, {.directory = tree.Path("ov"), .input = input});
  }

  TempTree tree;
  std::optional<MountPoint> mount;
};

struct PairCase {
  std::string title;
  std::vector<std::string> arguments;
};

class OverlayPairs : public OverlayTest, public testing::WithParamInterface<PairCase> {};

// The merged view and its upper layer show the same directory under two
// devices, as do the merged sub/ and the lower one it passes on: refused
// before the banner, whichever way round and in every mode, with every layer
// as it was.
TEST_P(OverlayPairs, AreRefusedAsTheSameDirectory) {
  const BinaryRun run = Run(GetParam().arguments, "o\no\no\n");
  EXPECT_EQ(run.out, kSameDirectory);
  EXPECT_EQ(run.exit_code, 2);
  ExpectLayersUnchanged();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayPairs,
    testing::Values(PairCase{"merged then upper", {"merged", "upper", "/Y"}},
                    PairCase{"upper then merged", {"upper", "merged", "/Y"}},
                    PairCase{"merged then upper asking", {"merged", "upper"}},
                    PairCase{"merged then upper listing", {"merged/", "upper/", "/L"}},
                    PairCase{"a lower directory seen merged", {"merged/sub", "lower/sub", "/Y"}},
                    PairCase{"with a file specification", {"merged/*.txt", "upper", "/Y"}}),
    [](const testing::TestParamInfo<PairCase>& info) { return TestNameOf(info.param.title); });

// The merged view as reference and the lower layer as deletion directory
// are two directories; but only-lower.txt, which the merged view shows from
// the lower layer, is its own reference copy there and stays, in every mode.
// The lower both.txt is a duplicate like any other: its reference copy is the
// upper one, which the merged view still shows once it is gone.
TEST_F(OverlayTest, AFileThatIsItsOwnReferenceCopyStays) {
  const BinaryRun listing = Run({"merged", "lower", "/L"});
  EXPECT_EQ(listing.out, kBanner + "LOWER\\both.txt\n       1 doublon(s) trouvé(s).\n");
  const BinaryRun asked = Run({"merged", "lower"}, "n\n");
  EXPECT_EQ(Occurrences(asked.out, "(Oui/Non/Tout) ?"), 1) << asked.out;
  EXPECT_NE(asked.out.find("Effacer LOWER\\both.txt (Oui/Non/Tout) ?"), std::string::npos)
      << asked.out;
  ExpectLayersUnchanged();
  const BinaryRun run = Run({"merged", "lower", "/Y"});
  EXPECT_EQ(run.out, kBanner + "LOWER\\both.txt\n       1 fichier(s) effacé(s).\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(tree.Names("ov/lower"), (Names{"only-lower.txt", "sub"}));
  EXPECT_EQ(tree.Names("ov/upper"), (Names{"both.txt", "only-upper.txt"}));
  EXPECT_EQ(ReadMerged(tree.Path("ov/merged/only-lower.txt")), "L\n");
  EXPECT_EQ(ReadMerged(tree.Path("ov/merged/both.txt")), "new\n");
}

// ov/lower/d and ov/upper/d, a directory of both layers, seen at
// ov/merged/d, with or without copies of the metadata alone (metacopy=on).
// In the lower d: meta.txt, whose mode is then changed through the merged
// view (with metacopy=on only its metadata goes up, its data stays below),
// full.txt, then written to through the merged view (all of it goes up),
// only-lower.txt and shadowed.txt, which the upper d's own shadowed.txt
// hides. A directory e of the upper layer alone holds another shadowed.txt.
class LayeredOverlayTest : public testing::TestWithParam<std::string> {
 public:
  void SetUp() override {
    if (!RunsAsRoot()) GTEST_SKIP() << "mounting an overlay needs root";
    for (const char* directory : {"ov", "ov/lower", "ov/lower/d", "ov/upper", "ov/upper/d",
                                  "ov/upper/e", "ov/work", "ov/merged"}) {
      tree.MakeDir(directory);
    }
    tree.Write("ov/lower/d/meta.txt", "meta\n");
    tree.Write("ov/lower/d/full.txt", "full\n");
    tree.Write("ov/lower/d/only-lower.txt", "L\n");
    tree.Write("ov/lower/d/shadowed.txt", "old\n");
    tree.Write("ov/upper/d/shadowed.txt", "new\n");
    tree.Write("ov/upper/e/shadowed.txt", "copy\n");
    Mount();
    ASSERT_EQ(chmod(tree.Path("ov/merged/d/meta.txt").c_str(), 0600), 0);
    AppendTo("ov/merged/d/full.txt", "more\n");
  }

  void Mount() {
    mount.reset();
    mount.emplace(MountPoint::Overlay(tree.Path("ov/lower"), tree.Path("ov/upper"),
                                      tree.Path("ov/work"), tree.Path("ov/merged"), GetParam()));
  }

  void AppendTo(const std::string& relative, const std::string& text) const {
    FILE* file = fopen(tree.Path(relative).c_str(), "a");
    ASSERT_NE(file, nullptr);
    fputs(text.c_str(), file);
    fclose(file);
  }

  void ExpectLayersUnchanged() const {
    EXPECT_EQ(tree.Names("ov/lower/d"),
              (Names{"full.txt", "meta.txt", "only-lower.txt", "shadowed.txt"}));
    EXPECT_EQ(tree.Names("ov/upper/d"), (Names{"full.txt", "meta.txt", "shadowed.txt"}));
  }

  BinaryRun Run(const std::vector<std::string>& arguments) const {
    return RunDupezap(arguments, {.directory = tree.Path("ov"), .input = "n\nn\nn\n"});
  }

  TempTree tree;
  std::optional<MountPoint> mount;
};

// The lower d as deletion directory beside the merged one, or beside the
// upper d: a lower file that the merged view shows (only-lower.txt), or
// whose data it reads (meta.txt with metacopy=on), is its own reference copy
// and stays; one that the upper layer hides or holds whole again goes.
// After a new mount the merged view still reads every file.
void ExpectOnlyHiddenLowerFilesGo(LayeredOverlayTest& test, const std::string& reference) {
  const bool metacopy = test.GetParam() == "metacopy=on";
  const BinaryRun run = test.Run({reference, "lower/d", "/Y"});
  for (const std::string name : {"full.txt", "meta.txt", "shadowed.txt"}) {
    if (name == "meta.txt" && metacopy) continue;
    EXPECT_NE(run.out.find("LOWER/D\\" + name + "\n"), std::string::npos) << run.out;
  }
  const std::string count = metacopy ? "2" : "3";
  EXPECT_TRUE(run.out.ends_with("       " + count + " fichier(s) effacé(s).\n")) << run.out;
  EXPECT_EQ(run.exit_code, 0);
  Names left = {"meta.txt", "only-lower.txt"};
  if (!metacopy) left = {"only-lower.txt"};
  EXPECT_EQ(test.tree.Names("ov/lower/d"), left);
  test.Mount();
  EXPECT_EQ(ReadMerged(test.tree.Path("ov/merged/d/meta.txt")), "meta\n");
  EXPECT_EQ(ReadMerged(test.tree.Path("ov/merged/d/full.txt")), "full\nmore\n");
  EXPECT_EQ(ReadMerged(test.tree.Path("ov/merged/d/only-lower.txt")), "L\n");
  EXPECT_EQ(ReadMerged(test.tree.Path("ov/merged/d/shadowed.txt")), "new\n");
}

TEST_P(LayeredOverlayTest, ALowerFileWhoseDataTheMergedViewReadsStays) {
  ExpectOnlyHiddenLowerFilesGo(*this, "merged/d");
}

TEST_P(LayeredOverlayTest, ALowerFileWhoseDataTheUpperLayerLacksStays) {
  ExpectOnlyHiddenLowerFilesGo(*this, "upper/d");
}

// The same through the tree walk: d is a subdirectory of the two trees.
TEST_P(LayeredOverlayTest, TheTreeWalkKeepsTheLowerFilesOfTheMergedView) {
  const bool metacopy = GetParam() == "metacopy=on";
  const BinaryRun run = Run({"--recursive", "merged", "lower", "/Y"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out.find("LOWER\\d\\meta.txt") == std::string::npos, metacopy) << run.out;
  const Names left = metacopy ? Names{"meta.txt", "only-lower.txt"} : Names{"only-lower.txt"};
  EXPECT_EQ(tree.Names("ov/lower/d"), left);
  Mount();
  EXPECT_EQ(ReadMerged(tree.Path("ov/merged/d/meta.txt")), "meta\n");
}

// The upper layer seen again through a bind mount of it is still that
// layer: beside the merged view it is the same directory, and beside the
// lower layer a copy of the metadata alone still holds no data.
TEST_P(LayeredOverlayTest, ALayerSeenThroughABindMountIsStillThatLayer) {
  const bool metacopy = GetParam() == "metacopy=on";
  tree.MakeDir("ov/view");
  const MountPoint view = MountPoint::Bind(tree.Path("ov/upper"), tree.Path("ov/view"));
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"merged/d", "view/d", "/Y"}, {"view/d", "merged/d", "/L"}}) {
    const BinaryRun run = Run(arguments);
    EXPECT_EQ(run.out, kSameDirectory) << arguments[0];
    EXPECT_EQ(run.exit_code, 2) << arguments[0];
  }
  const BinaryRun run = Run({"view/d", "lower/d", "/Y"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  const Names left = metacopy ? Names{"meta.txt", "only-lower.txt"} : Names{"only-lower.txt"};
  EXPECT_EQ(tree.Names("ov/lower/d"), left);
}

// A directory of both layers shows the lower one's inode through the merged
// view; it is still the upper directory seen twice: refused before the
// banner, whichever way round and in every mode.
TEST_P(LayeredOverlayTest, AMergedDirectoryAndItsUpperOneAreOneDirectory) {
  const std::vector<std::vector<std::string>> pairs = {
      {"merged/d", "upper/d", "/Y"},
      {"upper/d", "merged/d", "/Y"},
      {"merged/d", "upper/d"},
      {"upper/d/", "merged/d/", "/L"},
  };
  for (const std::vector<std::string>& arguments : pairs) {
    const BinaryRun run = Run(arguments);
    EXPECT_EQ(run.out, kSameDirectory) << arguments[0] << " " << arguments[1];
    EXPECT_EQ(run.exit_code, 2) << arguments[0] << " " << arguments[1];
  }
  ExpectLayersUnchanged();
}

// While a run waits at a question with upper/d as its deletion directory,
// a run in the merged view of d, or of e beside it, even one that only
// lists, is refused as a run in d itself would be; once the first is over,
// the same runs go.
TEST_P(LayeredOverlayTest, RunsInTwoViewsOfOneDirectoryStandInEachOthersWay) {
  PtySession session({"upper/e", "upper/d"}, tree.Path("ov"));
  ASSERT_TRUE(session.WaitForQuestion(1)) << session.output();
  const std::vector<std::vector<std::string>> crossed = {
      {"merged/d", "merged/e", "/L"},
      {"merged/e", "merged/d", "/L"},
      {"merged/d", "lower/d", "/L"},
      {"lower/d", "merged/d", "/Y"},
  };
  for (const std::vector<std::string>& arguments : crossed) {
    const BinaryRun run = Run(arguments);
    EXPECT_EQ(run.out, "Erreur: un autre DupeZap travaille déjà dans ces répertoires.\n")
        << arguments[0] << " " << arguments[1];
    EXPECT_EQ(run.exit_code, 2) << arguments[0] << " " << arguments[1];
  }
  ExpectLayersUnchanged();
  session.Send("n\r");
  EXPECT_EQ(session.Wait(), 0) << session.output();
  for (const std::vector<std::string>& arguments : crossed) {
    if (arguments[2] != "/L") continue;
    const BinaryRun run = Run(arguments);
    EXPECT_EQ(run.exit_code, 0) << arguments[0] << " " << arguments[1] << run.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Mounts, LayeredOverlayTest, testing::Values("", "metacopy=on"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param.empty() ? std::string("Plain")
                                                     : std::string("Metacopy");
                         });

// ov/lower, ov/upper and ov/work mounted at ov/merged with metacopy=on, by
// a mounter standing in ov that names them "lower", "upper" and "work".
MountPoint MountWithLayersNamedFromWithin(const TempTree& tree) {
  const int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (here < 0) throw std::runtime_error("cannot hold the test's directory");
  if (chdir(tree.Path("ov").c_str()) != 0) {
    close(here);
    throw std::runtime_error("cannot enter ov");
  }
  std::optional<MountPoint> mount;
  std::exception_ptr failure;
  try {
    mount.emplace(
        MountPoint::Overlay("lower", "upper", "work", tree.Path("ov/merged"), "metacopy=on"));
  } catch (...) {
    failure = std::current_exception();
  }
  const bool back = fchdir(here) == 0;
  close(here);
  if (!back) throw std::runtime_error("cannot return to the test's directory");
  if (failure) std::rethrow_exception(failure);
  return std::move(*mount);
}

// An overlay mounted with its layers named relative to the mounter's
// directory, as the mount table then gives them: the layers cannot be
// found again, and a lower file that bears the inode number of the merged
// view's file (its copy up, whole or of the metadata alone) may be its data:
// it is kept, shown and counted, and the run ends with 1. A lower file that
// a file of the upper layer's own hides goes.
TEST(UnknownLayersTest, LowerFilesThatMayBeTheMergedOnesAreKeptAndCounted) {
  if (!RunsAsRoot()) GTEST_SKIP() << "mounting an overlay needs root";
  TempTree tree;
  for (const char* directory :
       {"ov", "ov/lower", "ov/lower/d", "ov/upper", "ov/upper/d", "ov/work", "ov/merged"}) {
    tree.MakeDir(directory);
  }
  for (const char* name : {"meta.txt", "full.txt", "shadowed.txt"}) {
    tree.Write(std::string("ov/lower/d/") + name, "old\n");
  }
  tree.Write("ov/upper/d/shadowed.txt", "new\n");
  const MountPoint mount = MountWithLayersNamedFromWithin(tree);
  ASSERT_EQ(chmod(tree.Path("ov/merged/d/meta.txt").c_str(), 0600), 0);
  ASSERT_EQ(truncate(tree.Path("ov/merged/d/full.txt").c_str(), 1), 0);
  const BinaryRun run = RunDupezap({"merged/d", "lower/d", "/Y"}, {.directory = tree.Path("ov")});
  const std::vector<std::string> lines = Lines(run.out);
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()),
            (Names{"DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie", "",
                   "LOWER/D\\meta.txt [VUE INCERTAINE]", "LOWER/D\\full.txt [VUE INCERTAINE]",
                   "LOWER/D\\shadowed.txt", "       1 fichier(s) effacé(s).",
                   "       2 fichier(s) gardé(s) : vue incertaine."}))
      << run.out;
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(tree.Names("ov/lower/d"), (Names{"full.txt", "meta.txt"}));
}

// The same with --recursive, a file of that name in each of two
// subdirectories: each is kept, shown and counted.
TEST(UnknownLayersTest, InEachSubdirectoryOfATreeEachFileIsShownAndCounted) {
  if (!RunsAsRoot()) GTEST_SKIP() << "mounting an overlay needs root";
  TempTree tree;
  for (const char* directory :
       {"ov", "ov/lower", "ov/lower/d1", "ov/lower/d2", "ov/upper", "ov/work", "ov/merged"}) {
    tree.MakeDir(directory);
  }
  tree.Write("ov/lower/d1/meta.txt", "old\n");
  tree.Write("ov/lower/d2/meta.txt", "old\n");
  const MountPoint mount = MountWithLayersNamedFromWithin(tree);
  ASSERT_EQ(chmod(tree.Path("ov/merged/d1/meta.txt").c_str(), 0600), 0);
  ASSERT_EQ(chmod(tree.Path("ov/merged/d2/meta.txt").c_str(), 0600), 0);
  const BinaryRun run =
      RunDupezap({"--recursive", "merged", "lower", "/Y"}, {.directory = tree.Path("ov")});
  const std::vector<std::string> lines = Lines(run.out);
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()),
            (Names{"DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie", "",
                   "LOWER\\d1\\meta.txt [VUE INCERTAINE]", "LOWER\\d2\\meta.txt [VUE INCERTAINE]",
                   "       Ancun doublon trouvé de MERGED\\*.* dans LOWER\\*.*",
                   "       2 fichier(s) gardé(s) : vue incertaine."}))
      << run.out;
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(tree.Names("ov/lower/d1"), (Names{"meta.txt"}));
  EXPECT_EQ(tree.Names("ov/lower/d2"), (Names{"meta.txt"}));
}

// data/ref seen again at view/ref through a bind mount of data: the same
// device and inode, refused before the banner whichever way it is typed.
class BindMountTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!RunsAsRoot()) GTEST_SKIP() << "a bind mount needs root";
    for (const char* directory : {"data", "data/ref", "view"}) tree.MakeDir(directory);
    for (const char* name : {"a.txt", "b.txt"}) tree.Write(std::string("data/ref/") + name, "r");
    mount.emplace(MountPoint::Bind(tree.Path("data"), tree.Path("view")));
  }

  TempTree tree;
  std::optional<MountPoint> mount;
};

TEST_F(BindMountTest, BothViewsOfADirectoryAreRefusedAsTheSameDirectory) {
  const std::vector<std::vector<std::string>> pairs = {
      {"data/ref", "view/ref", "/Y"},
      {"view/ref", "data/ref", "/Y"},
      {"view/ref/a.txt", "data/ref", "/Y"},
      {"data/ref", "view/ref/../ref"},
  };
  for (const std::vector<std::string>& arguments : pairs) {
    const BinaryRun run = RunDupezap(arguments, {.directory = tree.root(), .input = "o\no\n"});
    EXPECT_EQ(run.out, kSameDirectory) << arguments[0] << " " << arguments[1];
    EXPECT_EQ(run.exit_code, 2) << arguments[0] << " " << arguments[1];
    EXPECT_EQ(tree.Names("data/ref"), (Names{"a.txt", "b.txt"}));
  }
}

// A duplicate that is a hard link of its reference copy is a second name of
// it on the same file system: it goes like any duplicate, and the reference
// copy keeps its bytes under its own name.
TEST(HardLinkTest, ADuplicateLinkedToItsReferenceCopyGoesAndTheCopyStays) {
  TempTree tree;
  tree.MakeDir("ref");
  tree.MakeDir("del");
  tree.Write("ref/linked.txt", "one file");
  tree.Write("ref/copied.txt", "two files");
  tree.Write("del/copied.txt", "two files");
  ASSERT_EQ(link(tree.Path("ref/linked.txt").c_str(), tree.Path("del/linked.txt").c_str()), 0);
  const BinaryRun run = RunDupezap({"ref", "del", "/Y"}, {.directory = tree.root()});
  EXPECT_TRUE(run.out.starts_with(kBanner)) << run.out;
  EXPECT_NE(run.out.find("DEL\\copied.txt\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("DEL\\linked.txt\n"), std::string::npos) << run.out;
  EXPECT_TRUE(run.out.ends_with("       2 fichier(s) effacé(s).\n")) << run.out;
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(tree.Names("del"), Names{});
  EXPECT_EQ(tree.Names("ref"), (Names{"copied.txt", "linked.txt"}));
  EXPECT_EQ(ReadFile(tree.Path("ref/linked.txt")), "one file");
}

}  // namespace
