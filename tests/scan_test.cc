// Runs with /Y through the real binary on real directories: what is
// deleted, what is printed, and how each run ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "tests/binary_runner.h"
#include "tests/temp_tree.h"
#include "tests/test_name.h"

namespace {

// Builds a small tree of reference and deletion directories, starts the program with that tree as
// its working directory, then compares the printed text, the exit code and the names left on disk
// with what is expected. Plain tests and three table-driven suites share one base fixture; a table
// varies the arguments and the expected end over files that the test body lays out the same way
// for its rows. Paths come out in listing order, which a test cannot know, so whole outputs are
// compared where at most one path is printed, and sets or a search are used elsewhere. The banner
// is part of the expected text unless the run is refused before it.
const std::string kBanner =
    "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n\n";

// GoogleTest makes a new fixture object for each test and each table row, so nothing deleted in
// one is missing in the next. Loops inside a single test share the tree and must put back what a
// run has removed.
class ScanTest : public testing::Test {
 protected:
  void SetUp() override {
    tree.MakeDir("ref");
    tree.MakeDir("del");
  }
  // Gives the files no contents of their own, since these runs go without --same-content and names
  // alone decide. Writing a name that is already there is fine, and the loops below count on it to
  // restore a deleted duplicate.
  void Files(const std::string& dir, const std::vector<std::string>& names) {
    for (const std::string& name : names) tree.Write(dir + "/" + name);
  }
  // The tree's root is the working directory, which is what lets a test pass plain relative names
  // such as "ref". No input is supplied here; tests that must answer a question call RunDupezap
  // themselves.
  BinaryRun Run(const std::vector<std::string>& arguments) {
    return RunDupezap(arguments, {.directory = tree.root()});
  }
  TempTree tree;
};

// Three names stand on both sides. x.doc is in the reference alone and d to j in the deletion
// directory alone, so the run must neither delete nor mention them.
TEST_F(ScanTest, DeletesEachDuplicateAndPrintsItsPath) {
  Files("ref", {"a.txt", "b.txt", "c.txt", "x.doc"});
  Files("del", {"a.txt", "b.txt", "c.txt", "d", "e", "f", "g", "h", "i", "j"});
  BinaryRun run = Run({"ref", "del", "/Y"});
  EXPECT_EQ(run.exit_code, 0);
  // Must hold before the next line: substr throws when its start lies beyond the end of the
  // string, as it would with an output shorter than the banner.
  ASSERT_EQ(run.out.substr(0, kBanner.size()), kBanner);
  std::vector<std::string> lines = Lines(run.out.substr(kBanner.size()));
  ASSERT_EQ(lines.size(), 4u) << run.out;
  // Three lines that make a set of three also prove that no path was printed twice.
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.begin() + 3),
            (std::set<std::string>{"DEL\\a.txt", "DEL\\b.txt", "DEL\\c.txt"}));
  EXPECT_EQ(lines[3], "       3 fichier(s) effacé(s).");
  EXPECT_EQ(tree.Names("del"), (std::set<std::string>{"d", "e", "f", "g", "h", "i", "j"}));
  EXPECT_EQ(tree.Names("ref").size(), 4u);
}

// Both normalised patterns stand in the line that says nothing was deleted.
struct NothingCase {
  std::vector<std::string> arguments;
  // Without banner or final newline; the test adds both.
  std::string line;
};

class NothingDeleted : public ScanTest, public testing::WithParamInterface<NothingCase> {};

// A run that finds nothing is a normal end with exit code 0, even where the deletion directory
// does not exist. A missing reference is an error instead, as the RunEnds table shows.
TEST_P(NothingDeleted, SaysSoWithBothPatterns) {
  Files("ref", {"a.txt", "B.TXT"});
  Files("del", {"A.TXT", "b.txt", "c.txt"});  // differ only in case: not duplicates
  tree.MakeDir("empty");
  BinaryRun run = Run(GetParam().arguments);
  EXPECT_EQ(run.out, kBanner + GetParam().line + "\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(tree.Names("del").size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingDeleted,
    testing::Values(
        NothingCase{{"ref", "del", "/Y"}, "       Ancun doublon trouvé de REF\\*.* dans DEL\\*.*"},
        NothingCase{{"ref\\", "del\\", "/Y"},
                    "       Ancun doublon trouvé de REF\\*.* dans DEL\\*.*"},
        NothingCase{{"ref/", "del/", "/Y"}, "       Ancun doublon trouvé de REF/*.* dans DEL/*.*"},
        NothingCase{{"ref//", "del", "/Y"},
                    "       Ancun doublon trouvé de REF//*.* dans DEL\\*.*"},
        NothingCase{{"ref", "empty", "/Y"},
                    "       Ancun doublon trouvé de REF\\*.* dans EMPTY\\*.*"},
        NothingCase{{"ref", "missing", "/Y"},
                    "       Ancun doublon trouvé de REF\\*.* dans MISSING\\*.*"},
        NothingCase{{"ref", "de?", "/Y"},
                    "       Ancun doublon trouvé de REF\\*.* dans DE?\\*.*"}));

// The deletion directory as the root-relative and drive forms give it.
TEST_F(ScanTest, DeletionDirectoryForms) {
  Files("ref", {"a", "b", "c"});
  struct Form {
    std::string del;
    // What stands before the file name in the printed path, closing separator included.
    std::string printed_prefix;
  };
  // The cast to unsigned char is needed because toupper has undefined behaviour for a negative
  // char, which a byte above 127 may be.
  auto upper = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  // Turns a path such as /x/del into the drive form C:\x\del.
  std::string absolute_dos = "C:" + tree.Path("del");
  for (char& c : absolute_dos) c = c == '/' ? '\\' : c;
  // In the last row the path is written with "/" throughout, yet the separator that the program
  // adds before the file name is still "\".
  const std::vector<Form> forms = {{"del", "DEL\\"},
                                   {"del\\", "DEL\\"},
                                   {"del/", "DEL/"},
                                   {"DEL//", "DEL//"},
                                   {absolute_dos, upper(absolute_dos) + "\\"},
                                   {tree.Path("del"), upper(tree.Path("del")) + "\\"}};
  for (const Form& form : forms) {
    // The round before deleted "a", so it is written again; "keep" has no counterpart in ref and
    // must outlive all the rounds.
    Files("del", {"a", "keep"});
    BinaryRun run = Run({"ref", form.del, "/Y"});
    EXPECT_EQ(run.out, kBanner + form.printed_prefix + "a\n       1 fichier(s) effacé(s).\n")
        << form.del;
    EXPECT_EQ(tree.Names("del"), std::set<std::string>{"keep"}) << form.del;
  }
}

// "c:" with no path after it means the tree's root here, so the duplicate is the "a" beside ref
// and del. The printed path is C:a, with no separator added, unlike the named directories above.
TEST_F(ScanTest, BareDriveIsTheCurrentDirectory) {
  Files("ref", {"a", "b"});
  tree.Write("a");
  tree.Write("other");
  BinaryRun run = Run({"ref", "c:", "/Y"});
  EXPECT_EQ(run.out, kBanner + "C:a\n       1 fichier(s) effacé(s).\n");
  EXPECT_FALSE(tree.Exists("a"));
  EXPECT_TRUE(tree.Exists("other"));
  EXPECT_TRUE(tree.Exists("ref/a"));
}

// Both directories hold the same four names, so the specification alone decides. a*.txt takes
// a1.txt and, case-blind, A2.TXT; b.txt fails on its first letter and a3.doc on its extension.
// Case is ignored for the specification, not when the two directories are compared.
TEST_F(ScanTest, FileSpecificationNarrowsTheReference) {
  Files("ref", {"a1.txt", "b.txt", "A2.TXT", "a3.doc"});
  Files("del", {"a1.txt", "b.txt", "A2.TXT", "a3.doc"});
  BinaryRun run = Run({"ref/a*.txt", "del", "/Y"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(tree.Names("del"), (std::set<std::string>{"b.txt", "a3.doc"}));
}

// A "*" or a "\" in a name is part of the name, which is a duplicate like
// any other.
TEST_F(ScanTest, OnlyOrdinaryVisibleFilesAreDuplicates) {
  // The reference has ordinary files called sub and link, so it is the kind of the entry in del, a
  // directory and a link, that keeps those two.
  Files("ref", {".hidden", "a", "sub", "link", "fifo", "é t.txt", "x*y", "bad\\name"});
  // xzy is the trap: it would go if the "*" of the reference name x*y were taken as a wildcard.
  Files("del", {".hidden", "a", "é t.txt", "x*y", "xzy", "bad\\name"});
  tree.MakeDir("del/sub");
  // Shares its name with ref/a but lies one level down, where a run without --recursive must not
  // go.
  tree.Write("del/sub/a");
  tree.Write("target");
  // The link leads to an ordinary file, so a check that followed links would take it for a
  // duplicate.
  tree.Link("../target", "del/link");
  BinaryRun run = Run({"ref", "del", "/Y"});
  std::vector<std::string> lines = Lines(run.out);
  // Two lines of banner, the second one empty, then four paths and the total, which is why the
  // paths are at indexes 2 to 5.
  ASSERT_EQ(lines.size(), 7u) << run.out;
  EXPECT_EQ(std::set<std::string>(lines.begin() + 2, lines.begin() + 6),
            (std::set<std::string>{"DEL\\a", "DEL\\é t.txt", "DEL\\x*y", "DEL\\bad\\name"}));
  EXPECT_EQ(lines[6], "       4 fichier(s) effacé(s).");
  std::set<std::string> left = tree.Names("del");
  EXPECT_EQ(left, (std::set<std::string>{".hidden", "sub", "link", "xzy"}));
  EXPECT_TRUE(tree.Exists("del/sub/a"));
  EXPECT_TRUE(tree.Exists("target"));
}

// A case twin left beside a deleted duplicate is another file: the deletion
// is no failure.
TEST_F(ScanTest, CaseTwinOfADeletedDuplicateStays) {
  Files("ref", {"A.TXT"});
  Files("del", {"A.TXT", "a.txt"});
  BinaryRun run = Run({"ref", "del", "/Y"});
  EXPECT_EQ(run.out, kBanner + "DEL\\A.TXT\n       1 fichier(s) effacé(s).\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(tree.Names("del"), std::set<std::string>{"a.txt"});
}

// The fatal line follows the banner directly: the path of a file that could not be deleted is not
// printed, and no total is either.
TEST_F(ScanTest, ReadOnlyDuplicateEndsTheRunThroughTheFatalLine) {
  Files("ref", {"a"});
  Files("del", {"a", "b"});
  tree.MakeReadOnly("del/a");
  BinaryRun run = Run({"ref", "del", "/Y"});
  EXPECT_EQ(run.out, kBanner + "ERREUR FATALE: Erreur de chemin/d'accès au fichier.\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(tree.Exists("del/a"));
}

// Directories that the permission bits close to the user who runs the
// program: the run ends through the fatal line and deletes nothing. A
// failure of the reference comes before the banner; one of the deletion
// directory, whatever the step that meets it, after the banner and its empty
// line, where the scan first reads that directory. As root, the program runs
// as an ordinary user, whom the bits stop.
struct ClosedCase {
  // Plain words, turned into a test name by TestNameOf, because GoogleTest does not accept spaces
  // in one.
  std::string title;
  std::string closed;  // the directory whose mode is set
  // 0 closes the directory altogether; 0555 lets it be listed and entered but no entry be removed
  // from it.
  mode_t mode;
  std::vector<std::string> arguments;
  std::string output;
};

class ClosedDirectory : public ScanTest, public testing::WithParamInterface<ClosedCase> {};

// The order of the setup matters: the tree is filled first, then handed over, and closed last,
// since a suite that is not root could no longer write into a closed directory.
TEST_P(ClosedDirectory, EndsTheRunThroughTheFatalLineAndDeletesNothing) {
  const ClosedCase& c = GetParam();
  Files("ref", {"a", "b"});
  Files("del", {"a", "b", "c"});
  tree.MakeDir("outer");
  tree.MakeDir("outer/del.d");
  Files("outer/del.d", {"a", "b", "c"});
  tree.GiveToOrdinaryUser();
  ASSERT_EQ(chmod(tree.Path(c.closed).c_str(), c.mode), 0);
  // The two "o" answers serve the row without /Y. Should the program wrongly get as far as asking
  // about a and b, both would be deleted and the checks below would fail.
  BinaryRun run = RunDupezap(
      c.arguments, {.directory = tree.root(), .input = "o\no\n", .as_ordinary_user = true});
  EXPECT_EQ(run.out, c.output) << run.err;
  EXPECT_EQ(run.exit_code, 1);
  // Opened again, so that a suite that is not root can look inside.
  ASSERT_EQ(chmod(tree.Path(c.closed).c_str(), 0755), 0);
  EXPECT_EQ(tree.Names("del"), (std::set<std::string>{"a", "b", "c"}));
  EXPECT_EQ(tree.Names("outer/del.d"), (std::set<std::string>{"a", "b", "c"}));
  EXPECT_EQ(tree.Names("ref"), (std::set<std::string>{"a", "b"}));
}

const char kAccessDenied[] = "ERREUR FATALE: Accès refusé.\n";

// The outer row closes the parent while del.d itself stays open, so the failure comes from
// reaching the directory. In the read-only row the listing succeeds and the deletion fails, hence
// another message than for the unreadable ones.
INSTANTIATE_TEST_SUITE_P(
    AsAnOrdinaryUser, ClosedDirectory,
    testing::Values(
        ClosedCase{"reference unreadable", "ref", 0, {"ref", "del", "/Y"}, kAccessDenied},
        ClosedCase{"deletion directory unreadable",
                   "del",
                   0,
                   {"ref", "del", "/Y"},
                   kBanner + kAccessDenied},
        ClosedCase{"deletion directory unreadable asking",
                   "del",
                   0,
                   {"ref", "del"},
                   kBanner + kAccessDenied},
        ClosedCase{"deletion directory unreadable listing",
                   "del",
                   0,
                   {"ref", "del", "/L"},
                   kBanner + kAccessDenied},
        ClosedCase{"deletion directory behind a closed one",
                   "outer",
                   0,
                   {"ref", "outer/del.d", "/Y"},
                   kBanner + kAccessDenied},
        ClosedCase{"deletion directory read only",
                   "del",
                   0555,
                   {"ref", "del", "/Y"},
                   kBanner + "ERREUR FATALE: Erreur de chemin/d'accès au fichier.\n"}),
    [](const auto& info) { return TestNameOf(info.param.title); });

// Every reference name is found whatever the length of the listing.
TEST_F(ScanTest, LongReferenceListingsAreFoundWhole) {
  // Just below, at and just above 3000, then well past it, so that a name lost at that boundary or
  // beyond it shows up in the count.
  for (int count : {2999, 3000, 3001, 4500}) {
    std::vector<std::string> names;
    // The rounds share one tree, so the count is part of both file and directory names: the round
    // of 3000 uses n3000_0 to n3000_2999 in r3000 and d3000.
    for (int i = 0; i < count; ++i)
      names.push_back("n" + std::to_string(count) + "_" + std::to_string(i));
    tree.MakeDir("r" + std::to_string(count));
    tree.MakeDir("d" + std::to_string(count));
    Files("r" + std::to_string(count), names);
    Files("d" + std::to_string(count), names);
    BinaryRun run = Run({"r" + std::to_string(count), "d" + std::to_string(count), "/Y"});
    // Searches for the total alone, because thousands of paths in listing order come before it.
    EXPECT_NE(run.out.find("       " + std::to_string(count) + " fichier(s) effacé(s).\n"),
              std::string::npos)
        << count;
    EXPECT_TRUE(tree.Names("d" + std::to_string(count)).empty()) << count;
  }
}

// Case-blind means true case pairs only: a file specification takes the
// other case of an accented letter, while ª, º and ÿ take only themselves.
TEST_F(ScanTest, FileSpecificationsMatchTrueCasePairsOnly) {
  const std::vector<std::string> names = {
      "été.txt", "ÉTÉ2.TXT", "ete.txt", "ª1.txt",   "A1.txt",  "º2.txt",  "O2.txt",   "ÿ3.txt",
      "Y3.txt",  "ÿ4.txt",   "αβγ.txt", "ΑΒΓ2.TXT", "abg.txt", "жук.doc", "ЖУК2.DOC", "zhuk.doc"};
  struct Case {
    // Applied to the reference, which holds the same names as the deletion directory.
    std::string specification;
    std::set<std::string> deleted;
  };
  const std::vector<Case> cases = {
      {"ÉTÉ*.*", {"été.txt", "ÉTÉ2.TXT"}},
      {"été?.txt", {"ÉTÉ2.TXT"}},
      {"ª*", {"ª1.txt"}},
      {"a?.*", {"A1.txt"}},
      {"º*", {"º2.txt"}},
      {"o*", {"O2.txt"}},
      {"ÿ*", {"ÿ3.txt", "ÿ4.txt"}},
      {"y*", {"Y3.txt"}},
      {"?3.TXT", {"ÿ3.txt", "Y3.txt"}},
      {"ΑΒΓ*", {"αβγ.txt", "ΑΒΓ2.TXT"}},
      {"αβγ?.txt", {"ΑΒΓ2.TXT"}},
      {"?βγ.*", {"αβγ.txt"}},
      {"ЖУК.*", {"жук.doc"}},
      {"жук*.DOC", {"жук.doc", "ЖУК2.DOC"}},
      {"???.doc", {"жук.doc"}},
  };
  Files("ref", names);
  for (const Case& c : cases) {
    // Restores what the previous specification deleted; ref is written once, as no run may touch
    // it.
    Files("del", names);
    BinaryRun run = Run({"ref/" + c.specification, "del", "/Y"});
    EXPECT_EQ(run.exit_code, 0) << c.specification << "\n" << run.out;
    // Starts from the full list and takes out the expected deletions, so a file deleted too many
    // and one deleted too few both fail the comparison.
    std::set<std::string> left(names.begin(), names.end());
    for (const std::string& name : c.deleted) left.erase(name);
    EXPECT_EQ(tree.Names("del"), left) << c.specification;
    EXPECT_EQ(tree.Names("ref").size(), names.size());
  }
}

// Directories are found case-blind by the same rule.
TEST_F(ScanTest, DirectoriesAreFoundByTrueCasePairsOnly) {
  tree.MakeDir("ΦΩΤΟ");
  tree.MakeDir("Копии");
  Files("ΦΩΤΟ", {"a", "b"});
  Files("Копии", {"a", "c"});
  // Both names are typed in the other case than on disk. The printed path follows what was typed,
  // not the name found.
  BinaryRun greek = Run({"φωτο", "копии", "/Y"});
  EXPECT_EQ(greek.out, kBanner + "копии\\a\n       1 fichier(s) effacé(s).\n");
  EXPECT_EQ(tree.Names("Копии"), std::set<std::string>{"c"});
  // Puts back the duplicate that the first run deleted, so that the second has one to ask about.
  Files("Копии", {"a"});
  // No /Y here, so the question shows how the path is printed, with the typed "/" kept before the
  // file name.
  BinaryRun asked = RunDupezap({"ΦΩΤΟ/", "КОПИИ/"}, {.directory = tree.root(), .input = "o\n"});
  EXPECT_NE(asked.out.find("Effacer КОПИИ/a (Oui/Non/Tout) ?"), std::string::npos) << asked.out;
  EXPECT_NE(asked.out.find("       1 fichier(s) effacé(s).\n"), std::string::npos) << asked.out;
  EXPECT_EQ(tree.Names("Копии"), std::set<std::string>{"c"});
  tree.MakeDir("Élan");
  tree.MakeDir("Nº");
  tree.MakeDir("ÿ");
  // The reference directories need a file, since one without any is reported as not found. del
  // stays empty, so the runs below have nothing to ask about although they lack /Y.
  Files("Élan", {"a"});
  Files("Nº", {"a"});
  Files("ÿ", {"a"});
  const std::string nothing = "       Ancun doublon trouvé de ";
  // Finding and printing follow different rules: "élan" finds Élan, yet the message shows éLAN,
  // because upper case in the output reaches the unaccented letters alone.
  EXPECT_EQ(Run({"élan", "del"}).out, kBanner + nothing + "éLAN\\*.* dans DEL\\*.*\n");
  EXPECT_EQ(Run({"nº", "del"}).out, kBanner + nothing + "Nº\\*.* dans DEL\\*.*\n");
  // Neither "no" for Nº nor "y" for ÿ is a case pair, so the reference is not found and the run is
  // refused with no banner.
  EXPECT_EQ(Run({"no", "del"}).out, "Erreur: chemin introuvable - NO\\*.*\n");
  EXPECT_EQ(Run({"y", "del"}).out, "Erreur: chemin introuvable - Y\\*.*\n");
}

struct EndCase {
  std::vector<std::string> arguments;
  // The whole text expected, with the banner where the run gets that far.
  std::string output;
  int exit_code;
};

class RunEnds : public ScanTest, public testing::WithParamInterface<EndCase> {};

// Each check that refuses the run speaks before any banner; what fails once
// the scan runs comes after it.
TEST_P(RunEnds, WithItsOwnLine) {
  Files("ref", {"a"});
  Files("del", {"a"});
  // Holds a subdirectory and a hidden file but no visible ordinary file, and is therefore reported
  // like a directory that does not exist.
  tree.MakeDir("dirsonly");
  tree.MakeDir("dirsonly/sub");
  tree.Write("dirsonly/.hidden");
  tree.MakeDir("ref/readme");
  BinaryRun run = Run(GetParam().arguments);
  EXPECT_EQ(run.out, GetParam().output);
  EXPECT_EQ(run.exit_code, GetParam().exit_code);
  EXPECT_TRUE(tree.Exists("del/a"));
}

// The exit code tells the kind of end: 2 for a refusal that begins with "Erreur:", 1 for a fatal
// error, 0 for a run that merely found nothing. An unavailable drive is fatal on either side, but
// for the reference it is met before the banner and for the deletion directory after it. The last
// row shows that the file specification is set aside and case ignored when the two directories are
// compared: "ref/a*" and "REF/" are the same one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunEnds,
    testing::Values(
        EndCase{{"missing", "del", "/Y"}, "Erreur: chemin introuvable - MISSING\\*.*\n", 2},
        EndCase{{"dirsonly", "del", "/Y"}, "Erreur: chemin introuvable - DIRSONLY\\*.*\n", 2},
        EndCase{{"ref/readme", "del", "/Y"}, "Erreur: chemin introuvable - REF/README\\*.*\n", 2},
        EndCase{{"ref/z*.txt", "del", "/Y"}, "Erreur: chemin introuvable - REF/Z*.TXT\n", 2},
        EndCase{{"ref;x", "del", "/Y"}, "Erreur: chemin introuvable - REF;X\\*.*\n", 2},
        EndCase{{"ref|x", "del", "/Y"}, "Erreur: chemin introuvable - REF|X\\*.*\n", 2},
        EndCase{{"ref\"x", "del", "/Y"}, "Erreur: chemin introuvable - REF\"X\\*.*\n", 2},
        EndCase{{"/../ref", "del", "/Y"}, "ERREUR FATALE: Nom de fichier incorrect.\n", 1},
        EndCase{{"d:\\ref", "del", "/Y"}, "ERREUR FATALE: Périphérique non disponible.\n", 1},
        EndCase{
            {"ref", "d:\\del", "/Y"}, kBanner + "ERREUR FATALE: Périphérique non disponible.\n", 1},
        EndCase{{"ref", "del|x", "/Y"},
                kBanner + "       Ancun doublon trouvé de REF\\*.* dans DEL|X\\*.*\n",
                0},
        EndCase{{"ref", std::string(256, 'd'), "/Y"},
                kBanner + "ERREUR FATALE: Nom de fichier incorrect.\n",
                1},
        EndCase{{"ref", "ref", "/Y"},
                "Erreur: le répertoire d'effacement est le répertoire test.\n",
                2},
        EndCase{{"ref/a*", "REF/", "/Y"},
                "Erreur: le répertoire d'effacement est le répertoire test.\n",
                2}));

// The two names differ, so comparing them as text would not reveal that they lead to one
// directory. If the run were accepted, each file in ref would count as its own duplicate and be
// deleted, which the last check guards against.
TEST_F(ScanTest, SameDirectoryThroughALinkIsRefused) {
  Files("ref", {"a"});
  tree.Link("ref", "alias");
  BinaryRun run = Run({"ref", "alias", "/Y"});
  EXPECT_EQ(run.out, "Erreur: le répertoire d'effacement est le répertoire test.\n");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(tree.Exists("ref/a"));
}

}  // namespace
