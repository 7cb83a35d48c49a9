// What a user sees of names through the real binary on real directories:
// every character as it is, a byte that is no UTF-8, a control character
// and a bidirectional control or separator as U+FFFD on the name's one line,
// the answer right after the "?" whatever the widths of the characters
// before it, and a terminal of another character set served in its own, a
// name composed first and "?" for what the set lacks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/duplicates_fixture.h"
#include "tests/made_locale.h"
#include "tests/pty_session.h"
#include "tests/temp_tree.h"
#include "tests/test_name.h"
#include "tests/tmux_screen.h"

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

struct ShownName {
  std::string name;   // on disk
  std::string shown;  // in the output
};

// Names of ordinary Linux homes stand as they are; what is no text does not.
const std::vector<ShownName> kShownNames = {
    {"l’été.jpg", "l’été.jpg"},
    {"œuvre.odt", "œuvre.odt"},
    {"2024–2025.pdf", "2024–2025.pdf"},
    {"prix€.txt", "prix€.txt"},
    {"notes….md", "notes….md"},
    {"😀 photo.png", "😀 photo.png"},
    {"中文.txt", "中文.txt"},
    {"Ωμέγα.txt", "Ωμέγα.txt"},
    {"Привет.txt", "Привет.txt"},
    {"Capture 12:30.png", "Capture 12:30.png"},
    {"e\xCC\x81t\xC3\xA9.txt", "e\xCC\x81t\xC3\xA9.txt"},  // a combining accent
    {"\xff\xfe.txt", kFffd + kFffd + ".txt"},
    {"caf\xe9.txt", "caf" + kFffd + ".txt"},  // Latin-1 on disk
    {"ctl\x01x", "ctl" + kFffd + "x"},
    {"tab\tname", "tab" + kFffd + "name"},
    {"line\nfeed", "line" + kFffd + "feed"},
    {"del\x7f", "del" + kFffd},
    {"esc\x1b[2J", "esc" + kFffd + "[2J"},
    {"nel\xC2\x85x", "nel" + kFffd + "x"},
    // What would lay the rest of the line out in another order, or on
    // another line: "invoice\u202Etxt.exe" reads as "invoiceexe.txt".
    {"invoice\u202Etxt.exe", "invoice" + kFffd + "txt.exe"},
    {"\u202Apush\u202Bpop\u202Cleft\u202D",
     kFffd + "push" + kFffd + "pop" + kFffd + "left" + kFffd},
    {"iso\u2066la\u2067te\u2068d\u2069", "iso" + kFffd + "la" + kFffd + "te" + kFffd + "d" + kFffd},
    {"line\u2028para\u2029", "line" + kFffd + "para" + kFffd},
};

class DisplayTest : public DuplicatesTest {
 protected:
  using DuplicatesTest::Duplicates;
  void Duplicates(const std::vector<ShownName>& names) const {
    for (const ShownName& name : names) Duplicates(std::vector<std::string>{name.name});
  }
};

std::set<std::string> LineSet(const std::string& output) {
  const std::vector<std::string> lines = Lines(output);
  return {lines.begin(), lines.end()};
}

TEST_F(DisplayTest, EveryDeletedPathStandsOnItsOneLine) {
  Duplicates(kShownNames);
  const BinaryRun run = RunDupezap({"ref", "d", "/Y"}, {.directory = tree.root()});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  const std::vector<std::string> lines = Lines(run.out);
  // The banner, an empty line, one line per deleted path, the summary.
  EXPECT_EQ(lines.size(), kShownNames.size() + 3) << run.out;
  const std::set<std::string> shown = LineSet(run.out);
  for (const ShownName& name : kShownNames) {
    EXPECT_TRUE(shown.contains("D\\" + name.shown)) << name.shown << "\n" << run.out;
  }
  EXPECT_TRUE(
      shown.contains("       " + std::to_string(kShownNames.size()) + " fichier(s) effacé(s)."));
  EXPECT_TRUE(tree.Names("d").empty());
}

TEST_F(DisplayTest, EveryQuestionStandsOnItsOneLine) {
  Duplicates(kShownNames);
  std::string answers;
  for (std::size_t i = 0; i < kShownNames.size(); ++i) answers += "o\n";
  const BinaryRun run = RunDupezap({"ref", "d"}, {.directory = tree.root(), .input = answers});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  const std::set<std::string> shown = LineSet(run.out);
  for (const ShownName& name : kShownNames) {
    EXPECT_TRUE(shown.contains("Effacer D\\" + name.shown + " (Oui/Non/Tout) ?"))
        << name.shown << "\n"
        << run.out;
  }
  EXPECT_EQ(Lines(run.out).size(), 2 * kShownNames.size() + 3) << run.out;
  EXPECT_TRUE(tree.Names("d").empty());
}

// At a terminal no byte of a name reaches it as a control: no escape
// sequence of a name moves the cursor or clears the screen.
TEST_F(DisplayTest, NoNameSendsControlsToTheTerminal) {
  Duplicates(std::vector<std::string>{"esc\x1b[2J\x1b[H\x07"});
  PtySession session({"ref", "d"}, tree.root());
  ASSERT_TRUE(session.WaitForQuestion()) << session.output();
  EXPECT_NE(session.output().find("Effacer D\\esc" + kFffd + "[2J" + kFffd + "[H" + kFffd +
                                  " (Oui/Non/Tout) ?"),
            std::string::npos)
      << session.output();
  EXPECT_EQ(session.output().find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(session.output().find('\a'), std::string::npos);
  session.Send("o\r");
  EXPECT_EQ(session.Wait(), 0) << session.output();
  EXPECT_TRUE(tree.Names("d").empty());
}

// Nor does a bidirectional control or a separator reach it, which would
// show the question in another order.
TEST_F(DisplayTest, NoNameReordersTheQuestionAtTheTerminal) {
  const std::vector<std::string> rearranging = {"\u202A", "\u202B", "\u202C", "\u202D",
                                                "\u202E", "\u2066", "\u2067", "\u2068",
                                                "\u2069", "\u2028", "\u2029"};
  std::string name = "photo";
  std::string shown = "photo";
  for (const std::string& character : rearranging) {
    name += character + "x";
    shown += kFffd + "x";
  }
  Duplicates(std::vector<std::string>{name + ".jpg"});
  PtySession session({"ref", "d"}, tree.root());
  ASSERT_TRUE(session.WaitForQuestion()) << session.output();
  EXPECT_NE(session.output().find("Effacer D\\" + shown + ".jpg (Oui/Non/Tout) ?"),
            std::string::npos)
      << session.output();
  session.Send("o\r");
  EXPECT_EQ(session.Wait(), 0) << session.output();
  for (const std::string& character : rearranging) {
    EXPECT_EQ(session.output().find(character), std::string::npos) << session.output();
  }
  EXPECT_TRUE(tree.Names("d").empty());
}

// A message that shows a typed path shows it the same way.
TEST_F(DisplayTest, NoPathReordersAMessage) {
  const BinaryRun run = RunDupezap({"no\u202Ecod.exe", "d"}, {.directory = tree.root()});
  EXPECT_EQ(run.exit_code, 2) << run.out;
  EXPECT_EQ(run.out, "Erreur: chemin introuvable - NO" + kFffd + "COD.EXE\n");
}

// A name at a screen of a given width, inside tmux: the answer typed goes
// right after the "?", and the cursor right after the answer.
struct WidePlaceCase {
  const char* title;
  int width;
  std::string name;
  // The question's rows on the screen, from the first.
  std::vector<std::string> rows;
};

class WideAnswerPlace : public DisplayTest, public testing::WithParamInterface<WidePlaceCase> {};

TEST_P(WideAnswerPlace, IsRightAfterTheQuestionMark) {
  const WidePlaceCase& c = GetParam();
  Duplicates(std::vector<std::string>{c.name});
  TmuxScreen screen({"ref", "d"}, tree.root(), c.width, 25);
  ASSERT_TRUE(screen.WaitFor("Tout) ?") && screen.WaitForKeyboard());
  screen.Type("n");
  const int first = (68 + c.width - 1) / c.width + 1;  // below the banner and an empty line
  auto question_and_answer = [&] {
    const std::vector<std::string> rows = screen.Rows();
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const std::size_t row = static_cast<std::size_t>(first) + i;
      const std::string wanted = c.rows[i] + (i + 1 == c.rows.size() ? "n" : "");
      if (rows.size() <= row || rows[row] != wanted) return false;
    }
    return true;
  };
  EXPECT_TRUE(screen.WaitUntil(question_and_answer)) << Dump(screen.Rows());
  screen.Keys({"Enter"});
  EXPECT_TRUE(screen.WaitFor("Ancun doublon"));
  EXPECT_EQ(screen.WaitForExit(), 0);
  EXPECT_TRUE(tree.Exists("d/" + c.name));
}

const std::string kTail = " (Oui/Non/Tout) ?";

INSTANTIATE_TEST_SUITE_P(
    Cases, WideAnswerPlace,
    testing::Values(WidePlaceCase{"Cjk80",
                                  80,
                                  "日本語のファイル.txt",
                                  {"Effacer D\\日本語のファイル.txt" + kTail}},
                    WidePlaceCase{"Emoji80", 80, "😀😀 été.png", {"Effacer D\\😀😀 été.png" + kTail}},
                    WidePlaceCase{"Combining80",
                                  80,
                                  "e\xCC\x81te\xCC\x81.txt",
                                  {"Effacer D\\e\xCC\x81te\xCC\x81.txt" + kTail}},
                    // 10 + 29 columns: 日 does not fit in column 40 and goes to the next
                    // row, which the answer follows.
                    WidePlaceCase{"WideCharacterWrapsAt40",
                                  40,
                                  std::string(29, 'x') + "日本y",
                                  {"Effacer D\\" + std::string(29, 'x'), "日本y" + kTail}},
                    // The "?" in column 40: the answer opens the next row.
                    WidePlaceCase{"QuestionMarkInTheLastColumn40",
                                  40,
                                  std::string(7, 'x') + "日本語",
                                  {"Effacer D\\xxxxxxx日本語" + kTail, ""}},
                    WidePlaceCase{"Cjk40",
                                  40,
                                  "中文中文中文中文中文中文中文中文",
                                  {"Effacer D\\中文中文中文中文中文中文中文中", "文" + kTail}},
                    WidePlaceCase{"Greek200",
                                  200,
                                  "Ωμέγα " + std::string(150, 'o') + " 😀",
                                  {"Effacer D\\Ωμέγα " + std::string(150, 'o') + " 😀" + kTail}}),
    [](const testing::TestParamInfo<WidePlaceCase>& info) { return TestNameOf(info.param.title); });

// A terminal made narrower while a question about a wide name waits: the
// question asked again puts its answer right after its "?" at the new width.
TEST_F(DisplayTest, WideAnswerPlaceFollowsANewScreenWidth) {
  const std::string name = "日本語" + std::string(30, 'b');  // 63 columns of question
  Duplicates(std::vector<std::string>{name});
  TmuxScreen screen({"ref", "d"}, tree.root(), 80, 25);
  ASSERT_TRUE(screen.WaitFor("Tout) ?") && screen.WaitForKeyboard());
  screen.Resize(40, 25);
  // The question is shown again once the program has the new width.
  ASSERT_TRUE(screen.WaitUntil([&] {
    int questions = 0;
    for (const std::string& row : screen.Rows()) questions += row.starts_with("Effacer ");
    return questions == 2;
  })) << Dump(screen.Rows());
  screen.Keys({"x", "Enter", "n"});
  EXPECT_TRUE(screen.WaitUntil([&] {
    for (const std::string& row : screen.Rows()) {
      if (row == std::string(6, 'b') + kTail + "n") return true;
    }
    return false;
  })) << Dump(screen.Rows());
  screen.Keys({"Enter"});
  EXPECT_TRUE(screen.WaitFor("Ancun doublon"));
  EXPECT_EQ(screen.WaitForExit(), 0);
}

Environment Latin1() { return InLocale("fr_FR.ISO-8859-1"); }

// What a terminal of a Latin-1 locale receives: its own bytes for what
// Latin-1 holds, "?" for each character that it lacks (never a look-alike
// such as "'" for "’" or "EUR" for "€", which could be the name of another
// file); the answer typed in Latin-1 counts as typed.
TEST_F(DisplayTest, Latin1TerminalGetsLatin1AndQuestionMarks) {
  Duplicates(std::vector<std::string>{"l’été œuvre prix€.txt"});
  PtySession session({"ref", "d"}, tree.root(), 25, 80, Latin1());
  ASSERT_TRUE(session.WaitForQuestion()) << session.output();
  EXPECT_NE(session.output().find("Effacer D\\l?\xE9t\xE9 ?uvre prix?.txt (Oui/Non/Tout) ?"),
            std::string::npos)
      << session.output();
  session.Send("\xF4\r");  // ô, which is no yes
  ASSERT_TRUE(session.WaitForQuestion(2)) << session.output();
  session.Send("o\r");
  EXPECT_EQ(session.Wait(), 0) << session.output();
  EXPECT_NE(session.output().find("\xF4"), std::string::npos) << session.output();
  EXPECT_NE(session.output().find("       1 fichier(s) effac\xE9(s)."), std::string::npos)
      << session.output();
  // Nothing of UTF-8 reaches it: no é, no replacement character.
  EXPECT_EQ(session.output().find("\xC3\xA9"), std::string::npos) << session.output();
  EXPECT_EQ(session.output().find(kFffd), std::string::npos) << session.output();
  EXPECT_TRUE(tree.Names("d").empty());
}

// A name written decomposed (as macOS writes "é": "e" and a combining acute
// accent) is composed before it goes to a Latin-1 terminal: it is asked
// about as "é.txt", never as "e.txt", which is another file that stands
// beside it; a mark that composes with nothing in Latin-1 is a "?".
TEST_F(DisplayTest, Latin1TerminalShowsADecomposedNameAsItself) {
  Duplicates(std::vector<std::string>{"e.txt", "e\u0301.txt", "x\u0301.txt", "o\u030B.txt"});
  PtySession session({"ref", "d"}, tree.root(), 25, 80, Latin1());
  for (int question = 1; question <= 4; ++question) {
    ASSERT_TRUE(session.WaitForQuestion(question)) << session.output();
    session.Send("n\r");
  }
  EXPECT_EQ(session.Wait(), 0) << session.output();
  for (const std::string shown : {"e", "\xE9", "x?", "?"}) {
    EXPECT_EQ(Occurrences(session.output(), "Effacer D\\" + shown + ".txt (Oui/Non/Tout) ?"), 1)
        << shown << "\n"
        << session.output();
  }
  EXPECT_EQ(tree.Names("d").size(), 4u);
}

// The C locale's terminal is plain ASCII: nothing else reaches it, and each
// character that it lacks is one "?".
TEST_F(DisplayTest, AsciiTerminalGetsOnlyAscii) {
  Duplicates(std::vector<std::string>{"l’œuvre 2024–2025 中文 😀.txt"});
  PtySession session({"ref", "d"}, tree.root(), 25, 80, {{"LC_ALL", "C"}});
  ASSERT_TRUE(session.WaitForQuestion()) << session.output();
  session.Send("o\r");
  EXPECT_EQ(session.Wait(), 0) << session.output();
  for (char c : session.output()) {
    EXPECT_LT(static_cast<unsigned char>(c), 0x80) << session.output();
  }
  EXPECT_NE(session.output().find("Effacer D\\l??uvre 2024?2025 ?? ?.txt (Oui/Non/Tout) ?"),
            std::string::npos)
      << session.output();
  EXPECT_NE(session.output().find("fichier(s) effac?(s)."), std::string::npos);
  EXPECT_TRUE(tree.Names("d").empty());
}

// Output to a file stays UTF-8 in any locale.
TEST_F(DisplayTest, RedirectedOutputStaysUtf8InALatin1Locale) {
  Duplicates(std::vector<std::string>{"l’été€.txt"});
  const BinaryRun run =
      RunDupezap({"ref", "d", "/Y"}, {.directory = tree.root(), .environment = Latin1()});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.out.find("\nD\\l’été€.txt\n       1 fichier(s) effacé(s).\n"), std::string::npos)
      << run.out;
}

}  // namespace
