/*
 * Checks cursor bookkeeping on a screen whose rows and columns count from 1. Each test builds a
 * fresh ScreenModel and puts the cursor in position with Place before it prints, resizes or moves.
 * One table of cases compares the final cursor, the pending wrap and the scroll count; the other
 * compares an escape sequence and then the position that the same model holds afterwards.
 */
#include "platform/console/screen_model.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/cursor_motion.h"

namespace {

struct PrintCase {
  // Becomes the end of the test's name, so it must be unique within its table and hold only
  // letters, digits or underscores.
  const char* name;
  int width;
  int height;
  int start_row;
  int start_column;
  std::string text;
  // The fields from here on are expected results; those above set up the case.
  int row;
  int column;
  bool pending;
  long scrolled;
};

class ScreenModelPrint : public testing::TestWithParam<PrintCase> {};

// Filling the last column leaves the cursor there with the wrap pending; the next printed
// character takes the new row. From row 5, column 79, "abcd" fills columns 79 and 80, puts c and d
// on row 6 and ends at column 3.
TEST_P(ScreenModelPrint, LeavesTheCursorWhereATerminalWould) {
  const PrintCase& c = GetParam();
  ScreenModel screen(c.width, c.height);
  screen.Place(c.start_row, c.start_column);
  screen.Print(c.text);
  EXPECT_EQ(screen.row(), c.row);
  EXPECT_EQ(screen.column(), c.column);
  EXPECT_EQ(screen.wrap_pending(), c.pending);
  EXPECT_EQ(screen.scrolled(), c.scrolled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenModelPrint,
    testing::Values(
        PrintCase{"ShortText", 80, 25, 1, 1, "abc", 1, 4, false, 0},
        PrintCase{"LineEnd", 80, 25, 3, 7, "abc\n", 4, 1, false, 0},
        PrintCase{"EndsInLastColumn", 80, 25, 1, 1, std::string(80, 'x'), 1, 80, true, 0},
        PrintCase{"LastColumnTakesNoExtraRow", 80, 25, 1, 1, std::string(80, 'x') + "\n", 2, 1,
                  false, 0},
        PrintCase{"OneMoreWraps", 80, 25, 1, 1, std::string(81, 'x'), 2, 2, false, 0},
        PrintCase{"WrapsFromMidRow", 80, 25, 5, 79, "abcd", 6, 3, false, 0},
        PrintCase{"SeveralRows", 80, 25, 1, 1, std::string(255, 'x'), 4, 16, false, 0},
        PrintCase{"BottomRowScrolls", 80, 25, 25, 1, "a\nb\n", 25, 1, false, 2},
        PrintCase{"WrapOnBottomScrolls", 80, 25, 25, 80, "ab", 25, 2, false, 1},
        PrintCase{"PendingOnBottomDoesNotScroll", 80, 25, 25, 1, std::string(80, 'x'), 25, 80, true,
                  0},
        PrintCase{"CarriageReturnClearsPending", 80, 25, 1, 1, std::string(80, 'x') + "\r", 1, 1,
                  false, 0},
        PrintCase{"Width40Wraps", 40, 25, 1, 1, std::string(41, 'x'), 2, 2, false, 0},
        PrintCase{"Width40LastColumn", 40, 25, 1, 1, std::string(40, 'x') + "\n", 2, 1, false, 0},
        PrintCase{"QuestionThenLineEnd", 80, 25, 1, 1, std::string(79, 'q') + "\n", 2, 1, false,
                  0}),
    [](const testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

TEST(ScreenModel, ResizeKeepsTheCursorOnTheScreen) {
  ScreenModel screen(80, 25);
  screen.Place(25, 80);
  // Both coordinates now lie outside, so each is clamped: row 25 to 10, column 80 to 40.
  screen.Resize(40, 10);
  EXPECT_EQ(screen.row(), 10);
  EXPECT_EQ(screen.column(), 40);
  EXPECT_TRUE(screen.Contains(10, 40));
  EXPECT_FALSE(screen.Contains(10, 41));
  EXPECT_FALSE(screen.Contains(0, 1));
  EXPECT_FALSE(screen.Contains(11, 1));
}

struct MotionCase {
  const char* name;
  int from_row;
  int from_column;
  bool pending;
  int to_row;
  int to_column;
  std::string sequence;
};

class CursorMotion : public testing::TestWithParam<MotionCase> {};

TEST_P(CursorMotion, MovesRelatively) {
  const MotionCase& c = GetParam();
  ScreenModel screen(80, 25);
  screen.Place(c.from_row, c.from_column);
  if (c.pending) screen.Print("x");  // from column 80: the wrap is pending
  // The call also moves the model to the target, so the checks below must follow it. With a wrap
  // pending at column 80, even staying there takes a carriage return and 79 steps right.
  EXPECT_EQ(MoveCursorSequence(screen, c.to_row, c.to_column), c.sequence);
  EXPECT_EQ(screen.row(), c.to_row);
  EXPECT_EQ(screen.column(), c.to_column);
  EXPECT_FALSE(screen.wrap_pending());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CursorMotion,
    testing::Values(MotionCase{"UpAndRight", 5, 1, false, 4, 80, "\x1b[A\x1b[79C"},
                    MotionCase{"Nowhere", 5, 10, false, 5, 10, ""},
                    MotionCase{"DownAndLeft", 2, 10, false, 7, 8, "\x1b[5B\x1b[2D"},
                    MotionCase{"PendingStays", 3, 80, true, 3, 80, "\r\x1b[79C"},
                    MotionCase{"PendingToNextRow", 3, 80, true, 4, 1, "\r\x1b[B"}),
    [](const testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.name); });

}  // namespace
