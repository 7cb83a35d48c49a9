// The program's language through the real binary: French, its own, wherever
// no catalogue applies, and English, from the built catalogue, where the
// locale asks for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/child_process.h"
#include "tests/duplicates_fixture.h"
#include "tests/made_locale.h"
#include "tests/temp_tree.h"
#include "tests/test_name.h"
#include "tests/tmux_screen.h"

namespace {

const std::string kFrenchBanner =
    "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n";
const std::string kEnglishBanner =
    "DupeZap 1.12 (c) Exemple Logiciels, sample software without warranty\n";

// A run in `locale` (made for the test, unless it is one of C's), named by
// LC_ALL or by LANG alone, with LANGUAGE as given (none by default,
// whatever the tests run with).
enum class By { kLcAll, kLang };
Environment In(const std::string& locale, const std::string& language = "", By by = By::kLcAll) {
  Environment environment;
  if (locale.find('_') != std::string::npos) environment = InLocale(locale);
  environment.emplace_back("LANGUAGE", language);
  environment.emplace_back("LC_ALL", by == By::kLcAll ? locale : "");
  environment.emplace_back("LANG", locale);
  return environment;
}

struct LanguageCase {
  std::string locale;
  std::string language;
  By by;
  bool english;
};

class LanguageChoice : public testing::TestWithParam<LanguageCase> {};

// The locale chooses, LANGUAGE before it; the C locales are no language, so
// that LANGUAGE does not apply there.
TEST_P(LanguageChoice, ShowsTheLanguageThatTheLocaleAsksFor) {
  const LanguageCase& c = GetParam();
  const BinaryRun run = RunDupezap({"--version"}, {.environment = In(c.locale, c.language, c.by)});
  EXPECT_EQ(run.out, c.english ? kEnglishBanner : kFrenchBanner);
  EXPECT_EQ(run.exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(Locales, LanguageChoice,
                         testing::Values(LanguageCase{"en_US.UTF-8", "", By::kLcAll, true},
                                         LanguageCase{"en_US.UTF-8", "", By::kLang, true},
                                         LanguageCase{"fr_FR.UTF-8", "", By::kLang, false},
                                         LanguageCase{"fr_FR.UTF-8", "", By::kLcAll, false},
                                         LanguageCase{"en_US.UTF-8", "fr", By::kLcAll, false},
                                         LanguageCase{"fr_FR.UTF-8", "en", By::kLcAll, true},
                                         LanguageCase{"en_US.UTF-8", "de:en", By::kLcAll, true},
                                         LanguageCase{"C.UTF-8", "en", By::kLcAll, false},
                                         LanguageCase{"C", "en", By::kLcAll, false},
                                         LanguageCase{"POSIX", "en", By::kLcAll, false}),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                           const LanguageCase& c = info.param;
                           return TestNameOf((c.by == By::kLang ? "LANG " : "") + c.locale +
                                             " LANGUAGE " + c.language);
                         });

const std::string kEnglishUsage =
    kEnglishBanner +
    "\n"
    "Information:\n"
    "  Phone and fax            +33 1 99 00 00 00\n"
    "  E-mail                   dupezap@example.com\n"
    "  Web site                 https://www.example.org/dupezap\n"
    "\n"
    "DUPEZAP <test directory [files]> <deletion directory> [/Y]\n"
    "Options:\n"
    "  <test directory>         Directory that serves as the reference.\n"
    "  <deletion directory>     Directory in which it deletes the files.\n"
    "  [files]                  Specifications of the files to look for.\n"
    "  [/Y]                     Does not ask for confirmation when deleting.\n"
    "\n"
    "DUPEZAP Deletes duplicate files.\n";
// What a command line that the run ends on prints, in English: the DOS
// words and the host's options stay as they are typed.
struct MessageCase {
  std::vector<std::string> arguments;
  std::string out;
  int exit_code = 2;
};

class EnglishMessages : public DuplicatesTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(EnglishMessages, AreShownInEnglish) {
  tree.Write("ref/r");
  const BinaryRun run =
      RunDupezap(GetParam().arguments, {.directory = tree.root(), .environment = InEnglish()});
  EXPECT_EQ(run.out, GetParam().out);
  EXPECT_EQ(run.exit_code, GetParam().exit_code);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, EnglishMessages,
    testing::Values(
        MessageCase{{}, kEnglishUsage, 0}, MessageCase{{"/?"}, kEnglishUsage, 0},
        MessageCase{{"ref"}, "Error: Required parameter missing.\n"},
        MessageCase{{"ref", "d.x"}, "Error: do not specify extensions for the 2nd directory.\n"},
        MessageCase{{"--bogus", "ref", "d"},
                    "Error: unknown option --bogus (see dupezap --help).\n"},
        MessageCase{{"nope", "d"}, "Error: path not found - NOPE\\*.*\n"},
        MessageCase{{"ref", "ref"}, "Error: the deletion directory is the test directory.\n"}));

using EnglishRun = DuplicatesTest;

// --help in English: the usage screen, then the host's options, each with
// its English line, word for word the French screen's lines otherwise; the
// options themselves as they are typed.
TEST_F(EnglishRun, HelpHasAnEnglishLineForEachFrenchOne) {
  const std::vector<std::string> french = Lines(RunDupezap({"--help"}).out);
  const BinaryRun run = RunDupezap({"--help"}, {.environment = InEnglish()});
  EXPECT_TRUE(run.out.starts_with(kEnglishUsage + "\nHost options:\n")) << run.out;
  const std::vector<std::string> english = Lines(run.out);
  ASSERT_EQ(english.size(), french.size()) << run.out;
  for (size_t i = 0; i < french.size(); ++i) {
    if (french[i].empty() || french[i] == "Options:") {
      EXPECT_EQ(english[i], french[i]);
      continue;
    }
    EXPECT_NE(english[i], french[i]);
    if (french[i].starts_with("  -") || french[i].starts_with("  /")) {
      EXPECT_EQ(english[i].substr(0, english[i].find(' ', 2)),
                french[i].substr(0, french[i].find(' ', 2)));
    }
  }
}

// The command that puts the shell at a terminal (tmux_screen.h) in English
// before it starts the program. The shell itself cannot take the locale,
// which stands where only the program looks (LOCPATH), and says so: not on
// the screen.
std::string EnglishShell() { return ExportCommand(InEnglish()) + " 2>/dev/null"; }

// The summary's English forms follow the count: 1 file, 2 files.
TEST_F(EnglishRun, WithoutAskingCountsInEnglish) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "       No duplicate of REF\\*.* found in D\\*.*"},
      {{"a"}, "       1 file deleted."},
      {{"b", "c"}, "       2 files deleted."},
  };
  tree.Write("ref/r");
  for (const auto& [names, summary] : cases) {
    Duplicates(names);
    tree.Write("d/kept");
    const BinaryRun run =
        RunDupezap({"ref", "d", "/Y"}, {.directory = tree.root(), .environment = InEnglish()});
    std::vector<std::string> expected = {kEnglishBanner.substr(0, kEnglishBanner.size() - 1), ""};
    std::vector<std::string> lines = Lines(run.out);
    for (const std::string& name : names) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), "D\\" + name), lines.end()) << run.out;
    }
    ASSERT_EQ(lines.size(), names.size() + 3) << run.out;
    EXPECT_EQ(lines[0], expected[0]);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines.back(), summary);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(tree.Names("d"), std::set<std::string>{"kept"});
  }
}

// The fatal line, in English, and a text of the catalogue that ends in a
// full stop of its own keeps both.
TEST_F(EnglishRun, FatalLinesAreInEnglish) {
  Duplicates({"a"});
  tree.MakeReadOnly("d/a");
  BinaryRun run =
      RunDupezap({"ref", "d", "/Y"}, {.directory = tree.root(), .environment = InEnglish()});
  EXPECT_EQ(run.out, kEnglishBanner + "\nFATAL ERROR: Path/File access error.\n");
  EXPECT_TRUE(tree.Exists("d/a"));
  run = RunDupezap({"ref", "d"}, {.directory = tree.root(), .environment = InEnglish()});
  EXPECT_EQ(run.out, kEnglishBanner +
                         "\nDelete D\\a (Yes/No/All) ?\nFATAL ERROR: Input past end of file..\n");
}

// Redirected answers: the letters of the English question, y, n and a, in
// either case, the first character after blanks; the French ones and
// anything else ask again.
struct AnswerCase {
  std::string answers;
  size_t deleted;  // of the two duplicates
  int questions;
};

class EnglishAnswers : public EnglishRun, public testing::WithParamInterface<AnswerCase> {};

TEST_P(EnglishAnswers, AreTheEnglishLetters) {
  Duplicates({"a", "b"});
  const BinaryRun run = RunDupezap(
      {"ref", "d"},
      {.directory = tree.root(), .input = GetParam().answers, .environment = InEnglish()});
  EXPECT_EQ(tree.Names("d").size(), 2 - GetParam().deleted) << run.out;
  size_t questions = 0;
  for (size_t at = run.out.find(" (Yes/No/All) ?"); at != std::string::npos;
       at = run.out.find(" (Yes/No/All) ?", at + 1)) {
    ++questions;
  }
  EXPECT_EQ(questions, static_cast<size_t>(GetParam().questions)) << run.out;
  EXPECT_EQ(run.out.find("Tout"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, EnglishAnswers,
                         testing::Values(AnswerCase{"y\nn\n", 1, 2}, AnswerCase{"Y\nYES\n", 2, 2},
                                         AnswerCase{" \tyes\nno\n", 1, 2},
                                         AnswerCase{"N\nn\n", 0, 2}, AnswerCase{"a\n", 2, 1},
                                         AnswerCase{"All\n", 2, 1},
                                         AnswerCase{"o\nt\nn\nn\n", 0, 4},
                                         AnswerCase{"x\n\ny\ny\n", 2, 4},
                                         AnswerCase{"\"y\"\nn\n", 1, 2}));

// The retyping message is English too.
TEST_F(EnglishRun, TwoItemsAreRetypedInEnglish) {
  Duplicates({"a"});
  const BinaryRun run = RunDupezap(
      {"ref", "d"}, {.directory = tree.root(), .input = "y,n\nn\n", .environment = InEnglish()});
  EXPECT_EQ(run.out, kEnglishBanner +
                         "\nDelete D\\a (Yes/No/All) ?\ny,n\n\nRedo from start\nn\n"
                         "       No duplicate of REF\\*.* found in D\\*.*\n");
  EXPECT_TRUE(tree.Exists("d/a"));
}

// At a terminal: y deletes, n keeps, a deletes this one and every later
// one without a question more, each shown on its own line.
TEST_F(EnglishRun, AtATerminalYNoAndAll) {
  Duplicates({"a", "b", "c", "e"});
  TmuxScreen screen({"ref", "d"}, tree.root(), 80, 25, TmuxScreen::Shell::kPlain, EnglishShell());
  for (const std::string answer : {"y", "n", "a"}) {
    ASSERT_TRUE(screen.WaitFor("(Yes/No/All) ?") && screen.WaitForKeyboard())
        << Dump(screen.Rows());
    screen.Type(answer);
    ASSERT_TRUE(screen.WaitFor("(Yes/No/All) ?" + answer)) << Dump(screen.Rows());
    screen.Keys({"Enter"});
    if (answer != "a") {
      ASSERT_TRUE(screen.WaitUntil([&] {
        int questions = 0;
        for (const std::string& row : screen.Rows()) questions += row.starts_with("Delete D\\");
        return questions == (answer == "y" ? 2 : 3);
      })) << Dump(screen.Rows());
    }
  }
  ASSERT_TRUE(screen.WaitFor("       3 files deleted.")) << Dump(screen.Rows());
  EXPECT_EQ(screen.WaitForExit(), 0);
  const std::vector<std::string> rows = screen.Rows();
  EXPECT_EQ(rows[0], kEnglishBanner.substr(0, kEnglishBanner.size() - 1));
  ASSERT_GE(rows.size(), 8u) << Dump(rows);
  EXPECT_TRUE(rows[2].ends_with(" (Yes/No/All) ?y")) << Dump(rows);
  EXPECT_TRUE(rows[3].ends_with(" (Yes/No/All) ?n")) << Dump(rows);
  EXPECT_TRUE(rows[4].ends_with(" (Yes/No/All) ?a")) << Dump(rows);
  // The path of the question answered a, then the last one's.
  EXPECT_EQ(rows[5], rows[4].substr(7, rows[4].size() - 7 - 16)) << Dump(rows);
  EXPECT_TRUE(rows[6].starts_with("D\\")) << Dump(rows);
  EXPECT_EQ(rows[7], "       3 files deleted.") << Dump(rows);
  EXPECT_EQ(tree.Names("d").size(), 1u);
}

// The other modes' lines and summaries in English: /L, --trash, and
// --same-content with a file that differs.
TEST_F(EnglishRun, ListTrashAndContentLinesAreInEnglish) {
  struct Case {
    std::vector<std::string> arguments;
    std::string answers;
    std::vector<std::string> lines;  // after the banner and its empty line
  };
  const std::vector<Case> cases = {
      {{"ref", "d", "/L"}, "", {"D\\a", "       1 duplicate found."}},
      {{"ref", "d", "--trash"},
       "y\n",
       {"Move to the trash D\\a (Yes/No/All) ?", "y", "       1 file moved to the trash."}},
      {{"ref", "d", "/Y", "--same-content"},
       "",
       {"       No duplicate of REF\\*.* found in D\\*.*",
        "       1 file kept: different content."}},
  };
  for (const Case& c : cases) {
    tree.Write("ref/a", "reference");
    tree.Write("d/a", "copy");
    Environment environment = InEnglish();
    environment.emplace_back("XDG_DATA_HOME", tree.Path("data"));
    const BinaryRun run = RunDupezap(
        c.arguments, {.directory = tree.root(), .input = c.answers, .environment = environment});
    std::vector<std::string> expected = {kEnglishBanner.substr(0, kEnglishBanner.size() - 1), ""};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(Lines(run.out), expected) << run.out;
  }
}

// An output that cannot be written (a full disk) takes the fatal line with
// it: the last-resort report, in English, on the error stream.
TEST_F(EnglishRun, LastResortReportIsInEnglish) {
  Duplicates({"a"});
  ChildSpec spec;
  spec.binary = DupezapPath();
  spec.arguments = {"ref", "d", "/Y"};
  spec.directory = tree.root();
  spec.environment = InEnglish();
  spec.out = ChildSpec::Out::kFull;
  spec.error_file = tree.Path("err");
  const ChildEnd end = RunChild(spec);
  EXPECT_EQ(end.exit_code, 255);
  const std::string err = ReadFile(tree.Path("err"));
  EXPECT_TRUE(std::regex_match(err, std::regex("\nDevice fault in line No line number in module "
                                               "DUPEZAP  at address [0-9A-F]{4}:[0-9A-F]{4}\n")))
      << err;
}

// A break at a question: "*Break*" right behind it, then the key prompt.
TEST_F(EnglishRun, BreakAtAQuestion) {
  Duplicates({"a"});
  TmuxScreen screen({"ref", "d"}, tree.root(), 80, 25, TmuxScreen::Shell::kPlain, EnglishShell());
  ASSERT_TRUE(screen.WaitFor("(Yes/No/All) ?") && screen.WaitForKeyboard());
  screen.Keys({"C-c"});
  ASSERT_TRUE(screen.WaitFor("return to the system")) << Dump(screen.Rows());
  const std::vector<std::string> rows = screen.Rows();
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[2], "Delete D\\a (Yes/No/All) ?*Break*");
  EXPECT_EQ(rows[3], "Press any key to return to the system");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  screen.Type("x");
  EXPECT_EQ(screen.WaitForExit(), 130);
  EXPECT_TRUE(tree.Exists("d/a"));
}

}  // namespace
