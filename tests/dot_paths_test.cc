// Directories typed as a Linux user types them, through the real binary on
// real directories: ".", "..", "./x", "../x", dotted names and links to
// directories are directories, while a dotted text that names no directory
// and a "*" are still refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/binary_runner.h"
#include "tests/temp_tree.h"
#include "tests/test_name.h"

namespace {

const std::string kBanner =
    "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n\n";
const char kExtension[] = "Erreur: ne spécifiez pas d'extensions pour le 2e répertoire.\n";
const char kSameDirectory[] = "Erreur: le répertoire d'effacement est le répertoire test.\n";

// The tree of every case: reference copies of a.txt and b.txt in several
// places, and a deletion directory "copie" under a dotted parent and beside
// the reference, each holding a.txt, b.txt and c.txt.
class DotPathsTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* directory : {"ref", "ref/in", "ref.d", "backup.2024", "backup.2024/copie",
                                  "copie", "copie/sub", "work"}) {
      tree.MakeDir(directory);
    }
    for (const char* name : {"a.txt", "b.txt"}) {
      tree.Write(std::string("ref/") + name, "ref");
      tree.Write(std::string("ref.d/") + name, "ref");
    }
    FillDeletion("copie");
    FillDeletion("backup.2024/copie");
    tree.Link("copie", "lien.d");
    tree.Link("ref.d", "refs");
  }
  void FillDeletion(const std::string& directory) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
      tree.Write(directory + "/" + name, "copy");
    }
  }
  TempTree tree;
};

struct DotCase {
  std::string title;
  std::string working;  // the directory the run starts in, under the tree
  std::string reference;
  std::string deletion;
  std::string deleted_in;  // the deletion directory, under the tree
  std::string prefix;      // what the printed paths begin with
};

class DotDirectories : public DotPathsTest, public testing::WithParamInterface<DotCase> {};

// Without asking: a.txt and b.txt go, c.txt and every reference copy stay.
TEST_P(DotDirectories, DeleteTheirDuplicatesWithoutAsking) {
  const DotCase& c = GetParam();
  BinaryRun run = RunDupezap({c.reference, c.deletion, "/Y"}, {.directory = tree.Path(c.working)});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  ASSERT_EQ(run.out.substr(0, kBanner.size()), kBanner) << run.out;
  const std::vector<std::string> lines = Lines(run.out.substr(kBanner.size()));
  ASSERT_EQ(lines.size(), 3u) << run.out;
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.begin() + 2),
            (std::set<std::string>{c.prefix + "a.txt", c.prefix + "b.txt"}));
  EXPECT_EQ(lines[2], "       2 fichier(s) effacé(s).");
  EXPECT_FALSE(tree.Exists(c.deleted_in + "/a.txt"));
  EXPECT_FALSE(tree.Exists(c.deleted_in + "/b.txt"));
  EXPECT_TRUE(tree.Exists(c.deleted_in + "/c.txt"));
  EXPECT_EQ(tree.Names("ref"), (std::set<std::string>{"a.txt", "b.txt", "in"}));
  EXPECT_EQ(tree.Names("ref.d"), (std::set<std::string>{"a.txt", "b.txt"}));
}

// Asking: the questions name the same paths; "o" deletes, "n" keeps.
TEST_P(DotDirectories, AskAboutTheirDuplicates) {
  const DotCase& c = GetParam();
  BinaryRun run =
      RunDupezap({c.reference, c.deletion}, {.directory = tree.Path(c.working), .input = "o\nn\n"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  size_t questions = 0;
  for (const char* name : {"a.txt", "b.txt"}) {
    if (run.out.find("Effacer " + c.prefix + name + " (Oui/Non/Tout) ?") != std::string::npos) {
      ++questions;
    }
  }
  EXPECT_EQ(questions, 2u) << run.out;
  EXPECT_NE(run.out.find("       1 fichier(s) effacé(s).\n"), std::string::npos) << run.out;
  EXPECT_NE(tree.Exists(c.deleted_in + "/a.txt"), tree.Exists(c.deleted_in + "/b.txt"));
  EXPECT_TRUE(tree.Exists(c.deleted_in + "/c.txt"));
  EXPECT_EQ(tree.Names("ref.d").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DotDirectories,
    testing::Values(
        DotCase{"dot", "copie", "../ref", ".", "copie", ".\\"},
        DotCase{"dot slash", "copie", "../ref", "./", "copie", "./"},
        DotCase{"dot dot", "copie/sub", "../../ref", "..", "copie", "..\\"},
        DotCase{"dot slash x", "", "ref", "./copie", "copie", "./COPIE\\"},
        DotCase{"dot dot slash x", "work", "../ref", "../copie", "copie", "../COPIE\\"},
        DotCase{"dotted parent", "", "ref", "backup.2024/copie", "backup.2024/copie",
                "BACKUP.2024/COPIE\\"},
        DotCase{"dotted parent in a dos path", "", "ref", "backup.2024\\copie\\",
                "backup.2024/copie", "BACKUP.2024\\COPIE\\"},
        DotCase{"dotted reference", "", "ref.d", "copie", "copie", "COPIE\\"},
        DotCase{"reference dot", "ref", ".", "../copie", "copie", "../COPIE\\"},
        DotCase{"reference dot dot", "ref/in", "..", "../../copie", "copie", "../../COPIE\\"},
        DotCase{"reference dot dot slash", "ref/in", "../", "../../copie", "copie",
                "../../COPIE\\"},
        DotCase{"link to a directory", "", "ref", "lien.d", "copie", "LIEN.D\\"},
        DotCase{"link to a reference directory", "", "refs", "copie", "copie", "COPIE\\"}),
    [](const testing::TestParamInfo<DotCase>& info) { return TestNameOf(info.param.title); });

// An absolute path with dotted components.
TEST_F(DotPathsTest, AbsoluteDottedPathsAreDirectories) {
  const std::string deletion = tree.Path("backup.2024/./copie/../copie");
  BinaryRun run = RunDupezap({tree.Path("ref.d"), deletion, "/Y"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  std::string prefix = deletion + "\\";
  for (char& ch : prefix) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_NE(run.out.find(prefix + "a.txt\n"), std::string::npos) << run.out;
  EXPECT_EQ(tree.Names("backup.2024/copie"), std::set<std::string>{"c.txt"});
}

struct RefusedCase {
  std::string title;
  std::string working;
  std::vector<std::string> arguments;
  std::string output;
};

class Refused : public DotPathsTest, public testing::WithParamInterface<RefusedCase> {};

// Refused before the banner, with nothing deleted anywhere.
TEST_P(Refused, BeforeAnythingIsDeleted) {
  const RefusedCase& c = GetParam();
  tree.Write("copie.txt", "a file, not a directory");
  tree.MakeDir("cop*");
  tree.Write("cop*/a.txt");
  BinaryRun run = RunDupezap(c.arguments, {.directory = tree.Path(c.working)});
  EXPECT_EQ(run.out, c.output);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(tree.Names("copie"), (std::set<std::string>{"a.txt", "b.txt", "c.txt", "sub"}));
  EXPECT_EQ(tree.Names("ref"), (std::set<std::string>{"a.txt", "b.txt", "in"}));
  EXPECT_EQ(tree.Names("ref.d"), (std::set<std::string>{"a.txt", "b.txt"}));
  EXPECT_TRUE(tree.Exists("cop*/a.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    testing::Values(
        RefusedCase{"dotted file", "", {"ref", "copie.txt", "/Y"}, kExtension},
        RefusedCase{"dotted missing", "", {"ref", "./manque", "/Y"}, kExtension},
        RefusedCase{"dotted missing parent", "", {"ref", "manque.d/copie", "/Y"}, kExtension},
        RefusedCase{"star", "", {"ref", "cop*", "/Y"}, kExtension},
        RefusedCase{"star and dot", "", {"ref", "./cop*", "/Y"}, kExtension},
        RefusedCase{"dotted file before a missing reference",
                    "",
                    {"manque", "copie.txt", "/Y"},
                    kExtension},
        RefusedCase{"dot twice", "copie", {".", ".", "/Y"}, kSameDirectory},
        RefusedCase{"dot and dot slash", "copie", {".", "./", "/Y"}, kSameDirectory},
        RefusedCase{"roundabout", "", {"ref", "./ref/..//ref", "/Y"}, kSameDirectory},
        RefusedCase{"roundabout asking", "", {"ref", "./ref/..//ref"}, kSameDirectory},
        RefusedCase{"dotted twice", "", {"ref.d", "./ref.d/", "/Y"}, kSameDirectory},
        RefusedCase{"link to the reference", "", {"ref.d", "refs", "/Y"}, kSameDirectory},
        RefusedCase{"parent and its name", "ref/in", {"..", "../../ref", "/Y"}, kSameDirectory}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return TestNameOf(info.param.title); });

// A text that names no directory keeps the rule of its last four characters:
// a file specification when they hold a "." or a "*".
TEST_F(DotPathsTest, OtherReferenceTextsStayFileSpecifications) {
  struct Case {
    std::string reference;
    std::set<std::string> left;
  };
  const std::vector<Case> cases = {
      {"ref/a.txt", {"b.txt", "c.txt", "sub"}},
      {"ref/A*.TXT", {"b.txt", "c.txt", "sub"}},
      {"ref/?.TXT", {"c.txt", "sub"}},
      {"ref.d/*.*", {"c.txt", "sub"}},
  };
  for (const Case& c : cases) {
    FillDeletion("copie");
    BinaryRun run = RunDupezap({c.reference, "copie", "/Y"}, {.directory = tree.root()});
    EXPECT_EQ(run.exit_code, 0) << c.reference << "\n" << run.out;
    EXPECT_EQ(tree.Names("copie"), c.left) << c.reference;
  }
  BinaryRun missing = RunDupezap({"ref/z.txt", "copie", "/Y"}, {.directory = tree.root()});
  EXPECT_EQ(missing.out, "Erreur: chemin introuvable - REF/Z.TXT\n");
  EXPECT_EQ(missing.exit_code, 2);
}

// A ".." after a link is the parent of the link's target, as the kernel (and
// so `ls`) reads it: with copies/latest -> 2024/photos, copies/latest/.. is
// copies/2024, whether it is the deletion directory or the reference, after
// a relative or an absolute target, with a file specification after it, and
// with components that are found case-blind. The printed paths keep the form
// typed.
class LinkParentTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* directory : {"ref", "copies", "copies/2024", "copies/2024/photos", "refs",
                                  "refs/2024", "refs/2024/photos", "del"}) {
      tree.MakeDir(directory);
    }
    for (const char* path : {"ref/x.jpg", "ref/y.jpg", "refs/2024/x.jpg", "refs/y.jpg"}) {
      tree.Write(path, "reference");
    }
    Refill();
    tree.Link("2024/photos", "copies/latest");
    tree.Link(tree.Path("copies/2024/photos"), "absolute");
    tree.Link("2024/photos", "refs/latest");
    tree.Link("2024", "refs/year.d");
    tree.Link("2024/x.jpg", "refs/alias.jpg");
    tree.Link("loop", "loop");
  }
  void Refill() const {
    for (const char* path :
         {"copies/x.jpg", "copies/y.jpg", "copies/2024/x.jpg", "del/x.jpg", "del/y.jpg"}) {
      tree.Write(path, "copy");
    }
  }
  TempTree tree;
};

TEST_F(LinkParentTest, ADotDotAfterALinkIsTheParentOfItsTarget) {
  struct Case {
    std::string reference;
    std::string deletion;
    std::vector<std::string> printed;  // in listing order of a one-name directory
    std::vector<std::string> gone;
  };
  const Case cases[] = {
      {"ref", "copies/latest/..", {"COPIES/LATEST/..\\x.jpg"}, {"copies/2024/x.jpg"}},
      {"ref", "Copies/Latest/../", {"COPIES/LATEST/../x.jpg"}, {"copies/2024/x.jpg"}},
      {"ref", "absolute/..", {"ABSOLUTE/..\\x.jpg"}, {"copies/2024/x.jpg"}},
      {"ref", "copies/latest/../..", {}, {"copies/x.jpg", "copies/y.jpg"}},
      {"refs/latest/..", "del", {"DEL\\x.jpg"}, {"del/x.jpg"}},
      {"REFS/LATEST/..", "del", {"DEL\\x.jpg"}, {"del/x.jpg"}},
      {"refs/latest/../*.jpg", "del", {"DEL\\x.jpg"}, {"del/x.jpg"}},
      {"refs/latest/../..", "del", {"DEL\\y.jpg"}, {"del/y.jpg"}},
      {"refs/latest/../x.jpg", "del", {"DEL\\x.jpg"}, {"del/x.jpg"}},
      // A dotted last component that is a link to a directory is that
      // directory.
      {"refs/year.d", "del", {"DEL\\x.jpg"}, {"del/x.jpg"}},
  };
  const std::set<std::string> every = {"copies/x.jpg", "copies/y.jpg", "copies/2024/x.jpg",
                                       "del/x.jpg", "del/y.jpg"};
  for (const Case& c : cases) {
    Refill();
    const BinaryRun run = RunDupezap({c.reference, c.deletion, "/Y"}, {.directory = tree.root()});
    const std::string what = c.reference + " " + c.deletion + "\n" + run.out;
    EXPECT_EQ(run.exit_code, 0) << what;
    ASSERT_EQ(run.out.substr(0, kBanner.size()), kBanner) << what;
    for (const std::string& path : c.printed) {
      EXPECT_NE(run.out.find("\n" + path + "\n"), std::string::npos) << path << " in " << what;
    }
    EXPECT_NE(run.out.find("       " + std::to_string(c.gone.size()) + " fichier(s) effacé(s).\n"),
              std::string::npos)
        << what;
    for (const std::string& path : every) {
      const bool deleted = std::find(c.gone.begin(), c.gone.end(), path) != c.gone.end();
      EXPECT_EQ(tree.Exists(path), !deleted) << path << " after " << what;
    }
    for (const char* path : {"ref/x.jpg", "ref/y.jpg", "refs/2024/x.jpg", "refs/y.jpg"}) {
      EXPECT_TRUE(tree.Exists(path)) << path << " after " << what;
    }
  }
}

// The reference copies/2024 and the deletion directory copies/latest/.. are
// one directory, refused as such; a link that loops names nothing, as a
// missing directory does; a file specification that names a link to a file
// names no file, since links are never listed.
TEST_F(LinkParentTest, OneDirectoryAndLinksThatLoop) {
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
    int exit_code;
  };
  const Case cases[] = {
      {{"copies/2024", "copies/latest/..", "/Y"}, kSameDirectory, 2},
      {{"copies/latest/..", "copies/2024/photos/..", "/Y"}, kSameDirectory, 2},
      {{"loop", "del", "/Y"}, "Erreur: chemin introuvable - LOOP\\*.*\n", 2},
      {{"loop/..", "del", "/Y"}, "Erreur: chemin introuvable - LOOP/..\n", 2},
      {{"ref", "loop", "/Y"},
       kBanner + "       Ancun doublon trouvé de REF\\*.* dans LOOP\\*.*\n",
       0},
      {{"ref", "loop/..", "/Y"}, kExtension, 2},
      {{"refs/alias.jpg", "del", "/Y"}, "Erreur: chemin introuvable - REFS/ALIAS.JPG\n", 2},
  };
  for (const Case& c : cases) {
    const BinaryRun run = RunDupezap(c.arguments, {.directory = tree.root()});
    EXPECT_EQ(run.out, c.output) << c.arguments[0] << " " << c.arguments[1];
    EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments[0] << " " << c.arguments[1];
  }
  EXPECT_EQ(tree.Names("copies"), (std::set<std::string>{"2024", "latest", "x.jpg", "y.jpg"}));
  EXPECT_EQ(tree.Names("copies/2024"), (std::set<std::string>{"photos", "x.jpg"}));
  EXPECT_EQ(tree.Names("del"), (std::set<std::string>{"x.jpg", "y.jpg"}));
}

}  // namespace
