// Runs with --null through the real binary: the standard output carries the
// host path of each file listed or taken away, each ended by a NUL, and
// nothing else; every text goes to the error stream as it reads without the
// option. The paths name the very files for other programs (ls, mv through
// xargs -0), whatever the names hold and however the directory is typed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/child_process.h"
#include "tests/temp_tree.h"

namespace {

const std::string kBanner =
    "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n\n";
const std::string kRefused = "Erreur: --null ne va qu'avec /Y ou /L (voir dupezap --help).\n";
const std::string kDeviceFault = "ERREUR FATALE: Défaillance du périphérique.\n";

// Names that no line-based tool takes whole: blanks, quotes, line ends,
// backslashes, a leading "-", bytes that are not UTF-8, bidirectional
// controls, a tab, an escape.
const std::vector<std::string> kAwkwardNames = {
    "a b.txt",
    "it's",
    "say \"hi\"",
    "line\nend",
    "back\\slash",
    "-rf",
    "--help",
    "\xff\xfe latin \xe9",
    "invoice\u202Etxt.exe",
    "tab\there",
    "esc\x1b[31m",
    "trailing ",
    "l’été.jpg",
    "*?[x]",
};

// The NUL-ended pieces of an output; an unended last piece is kept with a
// mark, so that it cannot pass for a whole path.
std::vector<std::string> Pieces(const std::string& out) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t end; (end = out.find('\0', start)) != std::string::npos; start = end + 1) {
    pieces.push_back(out.substr(start, end - start));
  }
  if (start < out.size()) pieces.push_back("UNENDED:" + out.substr(start));
  return pieces;
}

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return "missing: " + path;
  return resolved;
}

// Single-quoted for the shell.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class NullPathsTest : public testing::Test {
 protected:
  void SetUp() override {
    tree.MakeDir("ref");
    tree.MakeDir("copie");
  }
  void Duplicates(const std::string& directory, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      if (!tree.Exists("ref/" + name)) tree.Write("ref/" + name, "same");
      tree.Write(directory + "/" + name, "same");
    }
  }
  BinaryRun Run(const std::vector<std::string>& arguments, const std::string& directory = "") {
    return RunDupezap(arguments,
                      {.directory = directory.empty() ? tree.root() : tree.Path(directory)});
  }
  // Runs `script` with /bin/sh in the tree, $DUPEZAP naming the program;
  // gives its standard output.
  std::string Shell(const std::string& script, int* exit_code = nullptr) {
    ChildSpec spec;
    spec.binary = "/bin/sh";
    spec.arguments = {"-c", "DUPEZAP=" + Quoted(DupezapPath()) + "; " + script};
    spec.directory = tree.root();
    spec.output_file = outputs.Path("shell-out");
    spec.error_file = outputs.Path("shell-err");
    const ChildEnd end = RunChild(spec);
    if (exit_code) *exit_code = end.exit_code;
    return ReadFile(spec.output_file);
  }

  TempTree tree;
  TempTree outputs;  // what the children wrote, apart from the tree
};

// Each duplicate's path, the directory as typed and the name's own bytes,
// in the order of the run, the same with /L and /Y; every text on the error
// stream as a run without --null writes it on the output.
TEST_F(NullPathsTest, EveryNameIsWrittenByItsOwnBytes) {
  Duplicates("copie", kAwkwardNames);
  tree.Write("copie/garder");
  const BinaryRun list = Run({"ref", "copie", "/L", "--null"});
  EXPECT_EQ(list.exit_code, 0) << list.err;
  const std::vector<std::string> listed = Pieces(list.out);
  std::set<std::string> expected;
  for (const std::string& name : kAwkwardNames) expected.insert("copie/" + name);
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
  EXPECT_EQ(listed.size(), kAwkwardNames.size());
  EXPECT_EQ(list.err, kBanner + "      " + " " + std::to_string(kAwkwardNames.size()) +
                          " doublon(s) trouvé(s).\n");
  const BinaryRun deleted = Run({"--null", "ref", "copie", "/Y"});
  EXPECT_EQ(deleted.exit_code, 0) << deleted.err;
  EXPECT_EQ(deleted.out, list.out) << "the same paths in the same order";
  EXPECT_EQ(deleted.err, kBanner + "       " + std::to_string(kAwkwardNames.size()) +
                             " fichier(s) effacé(s).\n");
  EXPECT_EQ(tree.Names("copie"), std::set<std::string>{"garder"});
  EXPECT_EQ(tree.Names("ref").size(), kAwkwardNames.size());
}

// The directory as typed, with its separators as the host reads them and a
// component taken ignoring case as it stands on disk: each path names, for
// the kernel, from the run's working directory, the very file.
TEST_F(NullPathsTest, TheDirectoryIsWrittenAsTypedAndNamesTheSameFiles) {
  for (const char* directory : {"x", "x/copie", "x/copie/plus"}) tree.MakeDir(directory);
  tree.MakeDir("w");
  tree.Link("x/copie", "lien");
  tree.Link("x/copie/plus", "vers-plus");
  tree.Link("../x/copie/plus", "w/plus");
  Duplicates("x/copie", {"a", "b c"});
  const std::string root = tree.root();
  struct Case {
    std::string typed;
    std::string directory;  // the working directory, in the tree
    std::string prefix;     // what stands before each name
  };
  const Case cases[] = {
      {"copie", "x", "copie/"},
      {"copie/", "x", "copie/"},
      {"./copie//", "x", "./copie//"},
      {"../x/copie", "w", "../x/copie/"},
      {root + "/x/copie", "w", root + "/x/copie/"},
      {"C:" + root + "/x/copie", "", root + "/x/copie/"},
      {"COPIE", "x", "copie/"},
      {"X/Copie/", "", "x/copie/"},
      {"x\\copie", "", "x/copie/"},
      {"lien", "", "lien/"},
      {"vers-plus/..", "", "vers-plus/../"},
      {"w/plus/../", "", "w/plus/../"},
      {"W/PLUS/..", "", "w/plus/../"},
      {"C:", "x/copie", "./"},
      {".", "x/copie", "./"},
  };
  for (const Case& c : cases) {
    const std::string from = c.directory.empty() ? root : tree.Path(c.directory);
    const BinaryRun run = Run({root + "/ref", c.typed, "/L", "--null"}, c.directory);
    EXPECT_EQ(run.exit_code, 0) << c.typed << ": " << run.err;
    const std::vector<std::string> paths = Pieces(run.out);
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()),
              (std::set<std::string>{c.prefix + "a", c.prefix + "b c"}))
        << c.typed;
    for (const std::string& path : paths) {
      const std::string name = path.substr(path.rfind('/') + 1);
      EXPECT_EQ(RealPath(path.front() == '/' ? path : from + "/" + path),
                RealPath(tree.Path("x/copie/" + name)))
          << c.typed << ": " << path;
    }
  }
}

// What /L --null lists, handed to ls and to mv by xargs -0, is exactly what
// /Y deletes: every awkward name whole, nothing else, also through a
// directory typed ignoring case and behind a link.
TEST_F(NullPathsTest, XargsActsOnExactlyTheFilesThatYDeletes) {
  tree.MakeDir("twin");
  tree.Link("copie", "Vers");
  Duplicates("copie", kAwkwardNames);
  Duplicates("twin", kAwkwardNames);
  for (const char* kept : {"garder", "-garder", "copie"}) {
    tree.Write(std::string("copie/") + kept);
    tree.Write(std::string("twin/") + kept);
  }
  const std::string listed = Run({"ref", "VERS/../Copie", "/L", "--null"}).out;
  std::set<std::string> expected_ls;
  for (const std::string& name : kAwkwardNames) expected_ls.insert("Vers/../copie/" + name);

  int exit_code = -1;
  const std::string ls =
      Shell("\"$DUPEZAP\" ref VERS/../Copie /L --null | xargs -0 ls -d --", &exit_code);
  EXPECT_EQ(exit_code, 0) << ReadFile(outputs.Path("shell-err"));
  std::string expected_listing;
  for (const std::string& path : expected_ls) expected_listing += path + "\n";
  const std::vector<std::string> ls_lines = Lines(ls);
  const std::vector<std::string> expected_lines = Lines(expected_listing);
  EXPECT_EQ(std::multiset<std::string>(ls_lines.begin(), ls_lines.end()),
            std::multiset<std::string>(expected_lines.begin(), expected_lines.end()));
  const std::vector<std::string> pieces = Pieces(listed);
  EXPECT_EQ(std::set<std::string>(pieces.begin(), pieces.end()), expected_ls);

  tree.MakeDir("quarantaine");
  Shell("\"$DUPEZAP\" ref VERS/../Copie /L --null | xargs -0 mv -t quarantaine --", &exit_code);
  EXPECT_EQ(exit_code, 0) << ReadFile(outputs.Path("shell-err"));
  const BinaryRun deleted = Run({"ref", "twin", "/Y", "--null"});
  EXPECT_EQ(deleted.exit_code, 0) << deleted.err;
  std::set<std::string> gone;
  for (const std::string& path : Pieces(deleted.out)) gone.insert(path.substr(sizeof "twin/" - 1));
  EXPECT_EQ(tree.Names("quarantaine"), gone);
  EXPECT_EQ(tree.Names("copie"), tree.Names("twin"));
  EXPECT_EQ(tree.Names("copie"), (std::set<std::string>{"garder", "-garder", "copie"}));
}

// With --trash each file moved into the trash is written once it is there;
// with --same-content only the duplicates that hold their reference copy's
// bytes, the others told on the error stream as without --null.
TEST_F(NullPathsTest, TrashAndSameContentWriteWhatTheyTakeAway) {
  Duplicates("copie", {"pareil", "autre"});
  tree.Write("copie/autre", "not the same");
  tree.MakeDir("data");
  tree.MakeDir("home");
  const Environment trash_home = {{"XDG_DATA_HOME", tree.Path("data")},
                                  {"HOME", tree.Path("home")}};
  const BinaryRun same =
      RunDupezap({"ref", "copie", "/L", "--null", "--same-content"}, {.directory = tree.root()});
  EXPECT_EQ(same.out, std::string("copie/pareil") + '\0');
  EXPECT_EQ(same.err, kBanner +
                          "       1 doublon(s) trouvé(s).\n"
                          "       1 fichier(s) gardé(s) : contenu différent.\n");
  const BinaryRun trashed = RunDupezap({"ref", "copie", "/Y", "--null", "--trash"},
                                       {.directory = tree.root(), .environment = trash_home});
  EXPECT_EQ(trashed.exit_code, 0) << trashed.err;
  const std::vector<std::string> moved = Pieces(trashed.out);
  EXPECT_EQ(moved.size(), 2u);
  EXPECT_EQ(std::set<std::string>(moved.begin(), moved.end()),
            (std::set<std::string>{"copie/pareil", "copie/autre"}));
  EXPECT_EQ(trashed.err, kBanner + "       2 fichier(s) mis à la corbeille.\n");
  EXPECT_EQ(tree.Names("data/Trash/files"), (std::set<std::string>{"pareil", "autre"}));
  EXPECT_TRUE(tree.Names("copie").empty());
}

// With --recursive each file below the deletion directory is written with
// its subdirectories joined by "/", their names' own bytes, behind the
// directory as typed; ls and the kernel find each one, and /Y takes away
// exactly those.
TEST_F(NullPathsTest, RecursiveRunsJoinTheSubdirectoriesBySlashes) {
  const std::vector<std::string> subdirectories = {"sous dir", "sous dir/x\ny", "back\\slash", "-n",
                                                   "\xe9t\xe9"};
  for (const std::string& directory : subdirectories) {
    tree.MakeDir("ref/" + directory);
    tree.MakeDir("copie/" + directory);
  }
  tree.MakeDir("copie/sans pendant");
  std::vector<std::string> duplicates = {"a"};
  for (const std::string& directory : subdirectories) duplicates.push_back(directory + "/f \"q\"");
  Duplicates("copie", duplicates);
  tree.Write("copie/sans pendant/a");
  tree.Write("copie/sous dir/garder");
  std::set<std::string> expected;
  for (const std::string& path : duplicates) expected.insert("copie/" + path);

  const BinaryRun list = Run({"ref", "COPIE", "/L", "--null", "--recursive"});
  EXPECT_EQ(list.exit_code, 0) << list.err;
  const std::vector<std::string> listed = Pieces(list.out);
  EXPECT_EQ(listed.size(), duplicates.size());
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
  for (const std::string& path : listed) EXPECT_TRUE(tree.Exists(path)) << path;
  int exit_code = -1;
  const std::string ls =
      Shell("\"$DUPEZAP\" ref COPIE /L --null --recursive | xargs -0 ls -d --", &exit_code);
  EXPECT_EQ(exit_code, 0) << ReadFile(outputs.Path("shell-err"));
  std::string expected_listing;
  for (const std::string& path : expected) expected_listing += path + "\n";
  const std::vector<std::string> ls_lines = Lines(ls);
  const std::vector<std::string> expected_lines = Lines(expected_listing);
  EXPECT_EQ(std::multiset<std::string>(ls_lines.begin(), ls_lines.end()),
            std::multiset<std::string>(expected_lines.begin(), expected_lines.end()));

  const BinaryRun deleted = Run({"--recursive", "ref", "COPIE", "/Y", "--null"});
  EXPECT_EQ(deleted.exit_code, 0) << deleted.err;
  EXPECT_EQ(deleted.out, list.out) << "the same paths in the same order";
  for (const std::string& path : expected) EXPECT_FALSE(tree.Exists(path)) << path;
  EXPECT_TRUE(tree.Exists("copie/sans pendant/a"));
  EXPECT_TRUE(tree.Exists("copie/sous dir/garder"));
}

// Deeper than the walk keeps open, the directories above are opened again
// through ".." of the one below: their paths go through it as the kernel
// reads it, and still name the very files.
TEST_F(NullPathsTest, RecursivePathsStayTrueWhereTheWalkClimbsBack) {
  std::string below;
  for (int level = 1; level <= 40; ++level) {
    below += "d/";
    tree.MakeDir("ref/" + below);
    tree.MakeDir("copie/" + below);
    Duplicates("copie", {below + "x"});
    if (level > 1) continue;
    // Siblings of the deep branch, some of which any listing order gives
    // after it.
    for (int sibling = 0; sibling < 20; ++sibling) {
      const std::string name = "d/e" + std::to_string(sibling);
      tree.MakeDir("ref/" + name);
      tree.MakeDir("copie/" + name);
      Duplicates("copie", {name + "/y"});
    }
  }
  const BinaryRun list = Run({"ref", "copie", "/L", "--null", "--recursive"});
  EXPECT_EQ(list.exit_code, 0) << list.err;
  const std::vector<std::string> listed = Pieces(list.out);
  ASSERT_EQ(listed.size(), 60u);
  std::set<std::string> found;
  const std::string top = RealPath(tree.Path("copie"));
  for (const std::string& path : listed) {
    const std::string real = RealPath(tree.Path(path));
    EXPECT_TRUE(real.starts_with(top + "/")) << path;
    found.insert(real.substr(top.size() + 1));
  }
  EXPECT_TRUE(found.contains("d/e0/y"));
  EXPECT_TRUE(found.contains(below + "x"));
  EXPECT_EQ(found.size(), 60u);
  // A sibling that comes after the deep branch is reached through ".."
  // from it; one before, straight from the top.
  const auto deepest = std::find(listed.begin(), listed.end(), "copie/" + below + "x");
  ASSERT_NE(deepest, listed.end());
  for (auto at = listed.begin(); at != listed.end(); ++at) {
    if (!at->ends_with("/y")) continue;
    EXPECT_EQ(at->find("/../") != std::string::npos, at > deepest) << *at;
  }
  const BinaryRun deleted = Run({"ref", "copie", "/Y", "--null", "--recursive"});
  EXPECT_EQ(deleted.out, list.out);
  EXPECT_TRUE(tree.Names("copie/d/e0").empty());
}

struct RefusalCase {
  std::vector<std::string> arguments;
  std::string err;
  int exit_code;
};

class NullRefusal : public testing::TestWithParam<RefusalCase> {};

// A run that would ask refuses --null before anything is read or shown; the
// other messages go to the error stream too, and the output stays empty.
TEST_P(NullRefusal, EndsBeforeAnythingIsRead) {
  TempTree tree;
  tree.MakeDir("ref");
  tree.MakeDir("copie");
  tree.Write("ref/a");
  tree.Write("copie/a");
  const RefusalCase& c = GetParam();
  const BinaryRun run = RunDupezap(c.arguments, {.directory = tree.root(), .input = "o\n"});
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
  EXPECT_EQ(run.out, "");
  if (c.err.empty()) {
    EXPECT_TRUE(run.err.starts_with(kBanner)) << run.err;
  } else {
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_TRUE(tree.Exists("copie/a"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NullRefusal,
    testing::Values(RefusalCase{{"ref", "copie", "--null"}, kRefused, 2},
                    RefusalCase{{"--null", "ref", "copie", "/X"}, kRefused, 2},
                    RefusalCase{{"--null", "absent", "nulle-part"}, kRefused, 2},
                    RefusalCase{{"ref", "--null"}, "Erreur: Paramètre requis manquant.\n", 2},
                    RefusalCase{{"ref", "copie", "--null", "--nul", "/Y"},
                                "Erreur: option inconnue --nul (voir dupezap --help).\n",
                                2},
                    RefusalCase{{"ref", "copie", "/Y", "--null", "--help"}, "", 0}));

// An output that takes nothing is found before anything is deleted: a full
// device, or none at all; the fatal line is told on the error stream.
TEST_F(NullPathsTest, AnOutputThatCannotBeWrittenEndsTheRunBeforeAnyFileGoes) {
  Duplicates("copie", {"a", "b"});
  for (ChildSpec::Out out : {ChildSpec::Out::kFull, ChildSpec::Out::kClosed}) {
    ChildSpec spec;
    spec.binary = DupezapPath();
    spec.arguments = {"ref", "copie", "/Y", "--null"};
    spec.directory = tree.root();
    spec.out = out;
    spec.error_file = outputs.Path("err");
    const ChildEnd end = RunChild(spec);
    EXPECT_EQ(end.exit_code, 1) << static_cast<int>(out);
    EXPECT_EQ(ReadFile(spec.error_file), kBanner + kDeviceFault) << static_cast<int>(out);
    EXPECT_EQ(tree.Names("copie").size(), 2u);
  }
}

// A reader that goes away: the next path fails, the run deletes nothing
// more, and the file whose path could not go out is shown on the error
// stream before the fatal line, so that no file goes unseen.
TEST_F(NullPathsTest, AReaderThatGoesAwayStopsTheRun) {
  const int duplicates = 20000;
  std::vector<std::string> names;
  for (int i = 0; i < duplicates; ++i) names.push_back("N" + std::to_string(i));
  Duplicates("copie", names);
  ChildSpec spec;
  spec.binary = DupezapPath();
  spec.arguments = {"ref", "copie", "/Y", "--null"};
  spec.directory = tree.root();
  spec.out = ChildSpec::Out::kPipe;
  spec.error_file = outputs.Path("err");
  Child child(spec);
  std::string first;
  char byte = 0;
  while (read(child.output_pipe(), &byte, 1) == 1 && byte != '\0') first += byte;
  child.ClosePipe();  // as `| head -z -n 1` does
  const ChildEnd end = child.Wait();
  EXPECT_EQ(end.exit_code, 1);
  EXPECT_TRUE(first.starts_with("copie/N")) << first;
  EXPECT_FALSE(tree.Exists(first));
  const std::set<std::string> left = tree.Names("copie");
  EXPECT_GT(left.size(), 1000u) << "the run went on deleting after its output was gone";
  const std::string err = ReadFile(spec.error_file);
  std::smatch shown;
  ASSERT_TRUE(
      std::regex_search(err, shown, std::regex("\nCOPIE\\\\(N[0-9]+)\n" + kDeviceFault + "$")))
      << err;
  EXPECT_FALSE(left.contains(shown[1].str()));
  EXPECT_EQ(tree.Names("ref").size(), static_cast<size_t>(duplicates));
}

}  // namespace
