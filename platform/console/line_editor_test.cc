#include "platform/console/line_editor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/console/doubles/test_terminal.h"
#include "platform/console/key_decoder.h"

namespace {

// A line editor at a place of a screen, its output shown on a test terminal.
class Session {
 public:
  Session(int width, int height, int row, int column, LineEditor::ShowCharacter show = nullptr)
      : screen_(width, height), terminal_(width, height, row, column) {
    screen_.Place(row, column);
    editor_ = std::make_unique<LineEditor>(screen_, std::move(show));
    start_row_ = row;
    start_column_ = column;
    Show();
  }

  // Each chunk is sent as the terminal would, with a pause after it.
  void Type(const std::vector<std::string>& chunks) {
    for (const std::string& chunk : chunks) {
      for (char c : chunk) Apply(decoder_.Feed(static_cast<unsigned char>(c)));
      Apply(decoder_.Pause());
    }
  }

  // What the terminal shows from the line's start to the screen's end. The
  // blank that a wide character leaves at the end of the row before it is
  // not part of the line.
  std::string ShownFromTheStart() const {
    std::string shown;
    const int width = screen_.width();
    for (int row = start_row_ - terminal_.scrolled(); row <= screen_.height(); ++row) {
      if (row < 1) continue;
      const std::vector<std::string>& cells = terminal_.Cells(row);
      const bool wide_next = row < screen_.height() && terminal_.Cells(row + 1).size() > 1 &&
                             terminal_.Cells(row + 1)[1].empty();
      const int first = row == start_row_ - terminal_.scrolled() ? start_column_ : 1;
      for (int column = first; column <= width; ++column) {
        if (column == width && wide_next && cells[column - 1] == " ") continue;
        shown += cells[static_cast<std::size_t>(column - 1)];
      }
    }
    return shown;
  }

  // The terminal shows the line, and its cursor stands where the model has it.
  void ExpectShowsTheLine() const {
    const Text line = editor_->line();
    EXPECT_TRUE(ShownFromTheStart().starts_with(line + " "))
        << ShownFromTheStart().substr(0, line.size() + 8) << " for " << line;
    EXPECT_EQ(terminal_.row(), screen_.row());
    EXPECT_EQ(terminal_.column(), screen_.column());
    EXPECT_TRUE(terminal_.unknown().empty());
  }

  // Feeds the terminal what the editor wrote since.
  void Show() { terminal_.Feed(editor_->TakeOutput()); }

  LineEditor& editor() { return *editor_; }
  const TestTerminal& terminal() const { return terminal_; }
  const ScreenModel& screen() const { return screen_; }

 private:
  void Apply(const std::vector<Key>& keys) {
    for (const Key& key : keys) {
      editor_->Apply(key);
      Show();
    }
  }

  ScreenModel screen_;
  TestTerminal terminal_;
  KeyDecoder decoder_;
  std::unique_ptr<LineEditor> editor_;
  int start_row_;
  int start_column_;
};

const std::string kLeft = "\x1b[D";
const std::string kRight = "\x1b[C";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kInsert = "\x1b[2~";
const std::string kDelete = "\x1b[3~";
const std::string kBackspace = "\x7F";
const std::string kEscape = "\x1b";

struct EditCase {
  const char* name;
  std::vector<std::string> keys;
  std::string line;
  std::size_t cursor;
  int beeps;
  bool insert_mode;
  int column = 0;  // of the cursor; 0: one column per character
};

class LineEditing : public testing::TestWithParam<EditCase> {};

TEST_P(LineEditing, EditsAndShowsTheLine) {
  const EditCase& c = GetParam();
  Session session(80, 25, 3, 10);
  session.Type(c.keys);
  EXPECT_EQ(session.editor().line(), c.line);
  EXPECT_EQ(session.editor().cursor(), c.cursor);
  EXPECT_EQ(session.editor().insert_mode(), c.insert_mode);
  EXPECT_EQ(session.terminal().beeps(), c.beeps);
  EXPECT_EQ(session.screen().column(), c.column != 0 ? c.column : 10 + static_cast<int>(c.cursor));
  EXPECT_FALSE(session.editor().done());
  session.ExpectShowsTheLine();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineEditing,
    testing::Values(
        EditCase{"Typing", {"abc"}, "abc", 3, 0, false},
        EditCase{"OvertypeFirst", {"abc", kHome, "x"}, "xbc", 1, 0, false},
        EditCase{"InsertToggles", {"abc", kHome, kInsert, "x"}, "xabc", 1, 0, true},
        EditCase{"InsertTogglesBack", {"abc", kHome, kInsert, kInsert, "x"}, "xbc", 1, 0, false},
        EditCase{"OvertypeAtTheEndAppends", {"ab", kLeft, "xyz"}, "axyz", 4, 0, false},
        EditCase{"BackspaceInTheMiddle", {"abcd", kLeft, kLeft, kBackspace}, "acd", 1, 0, false},
        EditCase{"BackspaceAsControlH", {"abc", "\x08"}, "ab", 2, 0, false},
        EditCase{"Delete", {"abcd", kHome, kDelete}, "bcd", 0, 0, false},
        EditCase{"DeleteAtTheEndBeeps", {"ab", kDelete}, "ab", 2, 1, false},
        EditCase{
            "LeftAndBackspaceAtTheStartBeep", {"a", kHome, kLeft, kBackspace}, "a", 0, 2, false},
        EditCase{"RightAtTheEndBeeps", {"ab", kRight}, "ab", 2, 1, false},
        EditCase{"RightMoves", {"abc", kHome, kRight, kRight, "x"}, "abx", 3, 0, false},
        EditCase{"HomeAndEnd",
                 {"abc", kHome, kEnd, "d", "\x1b[1~", "\x1bOF", "e"},
                 "abcde",
                 5,
                 0,
                 false},
        EditCase{"EscapeErases", {"abc", kLeft, kEscape}, "", 0, 0, false},
        EditCase{"EscapeThenTyping", {"abc", kEscape, "n"}, "n", 1, 0, false},
        EditCase{"AccentedCharacters", {"été"}, "été", 3, 0, false},
        EditCase{"AnyCharacter", {"l’œuvre€…"}, "l’œuvre€…", 9, 0, false},
        EditCase{
            "BackspaceTakesAWholeCharacter", {"a€é", kBackspace, kBackspace}, "a", 1, 0, false},
        EditCase{"DeleteTakesAWholeCharacter", {"😀x", kHome, kDelete}, "x", 0, 0, false},
        EditCase{"LeftOverAWideCharacter", {"a日b", kLeft, kLeft}, "a日b", 1, 0, false, 11},
        EditCase{"WideCharactersTakeTwoColumns", {"日本"}, "日本", 2, 0, false, 14},
        EditCase{"OvertypeAWideCharacter", {"日本", kHome, "x"}, "x本", 1, 0, false, 11},
        EditCase{"InsertBeforeAnEmoji", {"😀", kHome, kInsert, "é"}, "é😀", 1, 0, true, 11},
        EditCase{
            "CombiningMarkJoinsItsLetter", {"e\xCC\x81t", kLeft, kLeft, kDelete}, "t", 0, 0, false},
        EditCase{"CombiningMarkTakesNoColumn", {"e\xCC\x81"}, "e\xCC\x81", 1, 0, false},
        EditCase{"MeaninglessKeysBeep",
                 {"a", "\x04", "\x1b[A", "\xC2\x9B", "\t", "b"},
                 "ab",
                 2,
                 4,
                 false}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(LineEditor, HoldsAtMost255Characters) {
  Session session(80, 25, 1, 1);
  session.Type({std::string(300, 'x')});
  EXPECT_EQ(session.editor().line(), std::string(255, 'x'));
  EXPECT_EQ(session.terminal().beeps(), 45);
  // Overtyping keeps the length and is allowed; inserting is not.
  session.Type({kHome, "y", kInsert, "z"});
  EXPECT_EQ(session.editor().line(), "y" + std::string(254, 'x'));
  EXPECT_EQ(session.terminal().beeps(), 46);
  session.ExpectShowsTheLine();
}

TEST(LineEditor, HoldsAtMost255CharactersOfAnyLength) {
  Session session(80, 25, 1, 1);
  std::string typed;
  for (int i = 0; i < 130; ++i) typed += "é日";
  session.Type({typed});
  EXPECT_EQ(session.editor().length(), 255u);
  EXPECT_EQ(session.terminal().beeps(), 5);
  session.ExpectShowsTheLine();
}

// A wide character typed in the last column goes to the next row, as the
// terminal puts it; the cursor and the redraws follow it there and back.
TEST(LineEditor, WideCharacterThatDoesNotFitTheRowGoesToTheNext) {
  Session session(40, 25, 1, 40);
  session.Type({"日x"});
  EXPECT_EQ(session.terminal().Row(1), "");
  EXPECT_EQ(session.terminal().Row(2), "日x");
  EXPECT_EQ(session.terminal().row(), 2);
  EXPECT_EQ(session.terminal().column(), 4);
  session.ExpectShowsTheLine();
  session.Type({kHome, kInsert, "a"});  // now "a" fills the last column
  EXPECT_EQ(session.terminal().Row(1), std::string(39, ' ') + "a");
  EXPECT_EQ(session.terminal().Row(2), "日x");
  EXPECT_EQ(session.terminal().row(), 2);
  EXPECT_EQ(session.terminal().column(), 1);
  session.ExpectShowsTheLine();
  session.Type({kEnd, kBackspace, kBackspace, kBackspace});
  EXPECT_EQ(session.terminal().Row(1), "");
  EXPECT_EQ(session.terminal().Row(2), "");
  EXPECT_EQ(session.terminal().row(), 1);
  EXPECT_EQ(session.terminal().column(), 40);
  session.ExpectShowsTheLine();
}

TEST(LineEditor, WideCharactersWrapAtEveryRowOfANarrowScreen) {
  Session session(7, 10, 2, 4);
  session.Type({"日本語の文字", kHome, kRight, kInsert, "a"});
  EXPECT_EQ(session.editor().line(), "日a本語の文字");
  // Row 2 holds "日a" from column 4 and no room for 本 in column 7.
  EXPECT_EQ(session.terminal().Row(2), "   日a");
  EXPECT_EQ(session.terminal().Row(3), "本語の");
  EXPECT_EQ(session.terminal().Row(4), "文字");
  session.ExpectShowsTheLine();
  session.Type({"\r"});
  EXPECT_EQ(session.terminal().row(), 5);
  EXPECT_EQ(session.terminal().column(), 1);
}

// A character that the terminal shows as several: the editor lays them out
// as shown and still edits the typed character whole.
TEST(LineEditor, CharactersShownAsSeveralAreEditedWhole) {
  Session session(9, 5, 1, 6, [](std::string_view typed) {
    return typed == "€" ? std::string("EUR") : std::string(typed);
  });
  session.Type({"a€b"});
  EXPECT_EQ(session.editor().line(), "a€b");
  EXPECT_EQ(session.terminal().Row(1), "     aEUR");
  EXPECT_EQ(session.terminal().Row(2), "b");
  session.Type({kLeft, kBackspace});
  EXPECT_EQ(session.editor().line(), "ab");
  EXPECT_EQ(session.terminal().Row(1), "     ab");
  EXPECT_EQ(session.terminal().Row(2), "");
  EXPECT_EQ(session.terminal().column(), 7);
}

TEST(LineEditor, AnswerRightAfterAQuestionInTheLastColumnWraps) {
  Session session(80, 25, 1, 80);
  session.Type({"oui"});
  EXPECT_EQ(session.terminal().Row(1), std::string(79, ' ') + "o");
  EXPECT_EQ(session.terminal().Row(2), "ui");
  session.Type({kHome, kInsert, "x"});
  EXPECT_EQ(session.terminal().Row(1), std::string(79, ' ') + "x");
  EXPECT_EQ(session.terminal().Row(2), "oui");
  EXPECT_EQ(session.terminal().row(), 2);
  EXPECT_EQ(session.terminal().column(), 1);
  session.Type({kEnd, kBackspace, kBackspace, kBackspace});
  EXPECT_EQ(session.terminal().Row(2), "");
  EXPECT_EQ(session.terminal().row(), 2);  // behind the x
  EXPECT_EQ(session.terminal().column(), 1);
  session.Type({kBackspace});
  EXPECT_EQ(session.terminal().Row(1), "");
  EXPECT_EQ(session.terminal().row(), 1);
  EXPECT_EQ(session.terminal().column(), 80);
  session.ExpectShowsTheLine();
}

struct EnterCase {
  const char* name;
  int start_column;
  std::string typed;
  int row_after;
};

class LineEnter : public testing::TestWithParam<EnterCase> {};

TEST_P(LineEnter, PutsTheCursorInColumn1OfTheRowBelowTheLine) {
  const EnterCase& c = GetParam();
  Session session(80, 25, 5, c.start_column);
  session.Type({c.typed, kHome, "\r"});
  EXPECT_TRUE(session.editor().done());
  EXPECT_EQ(session.terminal().row(), c.row_after);
  EXPECT_EQ(session.terminal().column(), 1);
  EXPECT_EQ(session.screen().row(), c.row_after);
  EXPECT_EQ(session.screen().column(), 1);
  // Keys after Enter do nothing.
  session.Type({"zz"});
  EXPECT_EQ(session.editor().line(), c.typed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineEnter,
    testing::Values(EnterCase{"Empty", 80, "", 6}, EnterCase{"Short", 30, "n", 6},
                    EnterCase{"EndsInTheLastColumn", 80, "o", 6}, EnterCase{"Wraps", 80, "oui", 7},
                    EnterCase{"FillsTwoRows", 1, std::string(160, 'a'), 7}),
    [](const testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

TEST(LineEditor, ALineWrappingOnTheBottomRowScrollsAndRedraws) {
  Session session(40, 10, 10, 30);
  session.Type({std::string(25, 'a'), kHome, kInsert, "b", kEnd, kLeft, kDelete});
  EXPECT_EQ(session.editor().line(), "b" + std::string(24, 'a'));
  EXPECT_EQ(session.terminal().scrolled(), 1);
  EXPECT_EQ(session.terminal().Row(9).substr(29), "b" + std::string(10, 'a'));
  EXPECT_EQ(session.terminal().Row(10), std::string(14, 'a'));
  session.ExpectShowsTheLine();
  session.Type({"\r"});
  EXPECT_EQ(session.terminal().scrolled(), 2);
  EXPECT_EQ(session.terminal().row(), 10);
  EXPECT_EQ(session.terminal().Row(10), "");
}

// The screen model counts rows from where the run started, so that the
// terminal's cursor may stand lower than the model has it, on the bottom
// row: each row that the line needs below it is made there by a line end,
// which scrolls the text up, never by a move down, which would go nowhere.
// The line then stands behind its question, never over it or over itself.
TEST(LineEditor, ALineOnTheTerminalsBottomRowWhereTheModelHasRowsBelow) {
  ScreenModel screen(10, 8);
  screen.Place(4, 6);
  TestTerminal terminal(10, 8, 8, 1);
  terminal.Feed("qqqqq");
  LineEditor editor(screen);
  KeyDecoder decoder;
  auto type = [&](const std::string& keys) {
    std::vector<Key> typed;
    for (char c : keys) {
      for (const Key& key : decoder.Feed(static_cast<unsigned char>(c))) typed.push_back(key);
    }
    for (const Key& key : decoder.Pause()) typed.push_back(key);
    for (const Key& key : typed) {
      editor.Apply(key);
      terminal.Feed(editor.TakeOutput());
    }
  };
  type(std::string(25, 'a'));
  EXPECT_EQ(terminal.scrolled(), 3);
  EXPECT_EQ(terminal.Row(5), "qqqqqaaaaa");
  EXPECT_EQ(terminal.Row(6), std::string(10, 'a'));
  EXPECT_EQ(terminal.Row(7), std::string(10, 'a'));
  EXPECT_EQ(terminal.Row(8), "");
  EXPECT_EQ(terminal.row(), 8);
  EXPECT_EQ(terminal.column(), 1);
  type(std::string(kHome) + "b" + kEnd + kBackspace);
  EXPECT_EQ(terminal.Row(5), "qqqqqbaaaa");
  EXPECT_EQ(terminal.Row(7), std::string(9, 'a'));
  EXPECT_EQ(terminal.column(), 10);
  type(kEscape);
  EXPECT_EQ(terminal.Row(5), "qqqqq");
  EXPECT_EQ(terminal.Row(6), "");
  EXPECT_EQ(terminal.Row(7), "");
  EXPECT_EQ(terminal.row(), 5);
  EXPECT_EQ(terminal.column(), 6);
  EXPECT_EQ(terminal.scrolled(), 3);
  EXPECT_TRUE(terminal.unknown().empty());
}

TEST(LineEditor, AnyKeyStreamKeepsTheLineInBoundsAndShown) {
  const std::vector<std::string> keys = {"a",        "\xC3\xA9", kLeft,   kRight,
                                         kHome,      kEnd,       kInsert, kDelete,
                                         kBackspace, kEscape,    "\x04",  std::string(40, 'z'),
                                         "日",       "😀",        "€",     "e\xCC\x81"};
  std::mt19937 random(1234);
  for (int round = 0; round < 20; ++round) {
    Session session(80, 25, 1 + round, 1 + 4 * round);
    for (int step = 0; step < 400; ++step) {
      session.Type({keys[random() % keys.size()]});
      ASSERT_LE(session.editor().length(), LineEditor::kMaxLength);
      ASSERT_LE(session.editor().cursor(), session.editor().length());
    }
    session.ExpectShowsTheLine();
  }
}

// Shown anew where the cursor stands, as after a question printed again on a
// fresh line at a new width: the whole line, with the cursor back in its
// place within it, also when the question ended in the last column (the
// line starts on the next row) or the line wraps at the narrower width.
TEST(LineEditor, RedrawAtCursorShowsTheWholeLineWithTheCursorInPlace) {
  struct Case {
    int width, column;              // the new width; the column after the question
    std::vector<std::string> rows;  // from the cursor's row on
    int cursor_row, cursor_column;
  };
  for (const Case& c : std::vector<Case>{{80, 33, {"abcdef"}, 7, 37},
                                         {40, 40, {"q", "abcdef"}, 8, 5},
                                         {4, 3, {"ab", "cdef"}, 8, 3}}) {
    ScreenModel screen(80, 25);
    screen.Place(4, 50);
    LineEditor editor(screen);
    for (char ch : std::string("abcdef")) editor.Apply(Key{KeyKind::kChar, std::string(1, ch)});
    editor.Apply(Key{KeyKind::kLeft, {}});
    editor.Apply(Key{KeyKind::kLeft, {}});
    editor.TakeOutput();
    // The window changes size; the question is shown again, its end where
    // the answer then starts.
    screen.Resize(c.width, 25);
    TestTerminal fresh(c.width, 25, 7, c.column);
    screen.Place(7, c.column);
    if (c.width == c.column) {
      fresh.Feed("q");
      screen.Write(1);
    }
    editor.RedrawAtCursor();
    fresh.Feed(editor.TakeOutput());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      std::string shown = fresh.Row(7 + static_cast<int>(i));
      if (i == 0) {
        shown = shown.substr(std::min(shown.size(), static_cast<std::size_t>(c.column - 1)));
      }
      EXPECT_EQ(shown, c.rows[i]) << c.width << " row " << i;
    }
    EXPECT_EQ(fresh.row(), c.cursor_row) << c.width;
    EXPECT_EQ(fresh.column(), c.cursor_column) << c.width;
    EXPECT_EQ(screen.row(), fresh.row());
    EXPECT_EQ(screen.column(), fresh.column());
    EXPECT_EQ(editor.line(), "abcdef");
    EXPECT_EQ(editor.cursor(), 4u);
  }
}

TEST(LineEditor, MoveToEndGoesBehindTheLastCharacter) {
  Session session(80, 25, 4, 50);
  session.Type({"abcdef", kHome});
  session.editor().MoveToEnd();
  session.Show();
  session.ExpectShowsTheLine();
  EXPECT_EQ(session.terminal().column(), 56);
}

}  // namespace
