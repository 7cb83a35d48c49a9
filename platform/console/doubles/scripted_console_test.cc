/*
 * Drives the scripted console through its public calls and compares what it recorded with what its
 * screen model shows. Text goes through the display filter into the transcript and, unless output
 * is redirected, onto the modelled screen, so the tests read both output() and the cursor. Answers
 * must be queued with AddInput before a ReadLine takes them, and injected failures are chosen by
 * call and count. A break is requested through the shared break monitor, not through the console,
 * so the tests that request one also catch it before they go on.
 */
#include "platform/console/doubles/scripted_console.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/shared/break_monitor.h"
#include "platform/shared/break_request.h"
#include "tests/dos_error_of.h"

namespace {

using Call = ScriptedConsole::Call;

// The question is 33 columns wide, so column 34 of the row above is the place right behind its
// question mark, where the answer then echoes.
TEST(ScriptedConsole, TranscriptAndCursorOfAQuestionAndItsAnswer) {
  ScriptedConsole console;
  console.AddInput("oui");
  console.PrintLine("Effacer C:\\A.TXT (Oui/Non/Tout) ?");
  EXPECT_EQ(console.CursorRow(), 2);
  console.MoveCursor(console.CursorRow() - 1, 34);
  EXPECT_EQ(console.ReadLine(""), "oui");
  EXPECT_EQ(console.CursorRow(), 2);  // Enter: column 1 of the row below
  EXPECT_EQ(console.screen().column(), 1);
  console.Write("*Rupture*");
  EXPECT_EQ(console.output(), "Effacer C:\\A.TXT (Oui/Non/Tout) ?\noui\n*Rupture*");
  EXPECT_EQ(console.OutputLines(),
            (std::vector<Text>{"Effacer C:\\A.TXT (Oui/Non/Tout) ?", "oui", "*Rupture*"}));
  EXPECT_EQ(console.cursor_moves(), (std::vector<std::pair<int, int>>{{1, 34}}));
}

// Row 2 gets "ab" and 38 more characters, exactly 40 columns. The wrap stays pending there, so
// PrintLine's line end leads to row 3 and not to row 4.
TEST(ScriptedConsole, LineEndsArePrintLinesOwn) {
  ScriptedConsole console(40, 25);
  console.PrintLine("");
  console.Write("ab");
  console.PrintLine(std::string(38, 'x'));  // the last column takes no extra row
  EXPECT_EQ(console.CursorRow(), 3);
  EXPECT_EQ(console.ScreenWidth(), 40);
}

// A name from disk can hold anything; it is shown on its one line.
TEST(ScriptedConsole, ShowsBadBytesAndControlCharactersAsReplacements) {
  ScriptedConsole console(40, 25);
  // The inner line feed, the stray byte and the escape each become one U+FFFD, so PrintLine's own
  // line end is the one that moves the cursor down. The tab then takes a single column, which
  // leaves the cursor in column 2.
  console.PrintLine("a\nb\xFF\x1b[2J");
  console.Write("\t");
  EXPECT_EQ(console.output(),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD[2J\n\xEF\xBF\xBD");
  EXPECT_EQ(console.CursorRow(), 2);
  EXPECT_EQ(console.screen().column(), 2);
}

// A full last row counts as 40, not 0, and one more character starts the next row at 1. Two bad
// bytes count 2, because the text is measured as it is shown, after their replacement.
TEST(ScriptedConsole, ColumnsOnLastRowCountDisplayWidths) {
  ScriptedConsole console(40, 25);
  EXPECT_EQ(console.ColumnsOnLastRow(""), 0);
  EXPECT_EQ(console.ColumnsOnLastRow("été"), 3);
  EXPECT_EQ(console.ColumnsOnLastRow(std::string(40, 'x')), 40);
  EXPECT_EQ(console.ColumnsOnLastRow(std::string(41, 'x')), 1);
  EXPECT_EQ(console.ColumnsOnLastRow(std::string(38, 'x') + "日"), 40);
  // 日 does not fit in column 40: it takes columns 1 and 2 of the next row.
  EXPECT_EQ(console.ColumnsOnLastRow(std::string(39, 'x') + "日"), 2);
  EXPECT_EQ(console.ColumnsOnLastRow(std::string(39, 'x') + "e\xCC\x81"), 40);
  EXPECT_EQ(console.ColumnsOnLastRow("\xFF\xFE"), 2);
}

TEST(ScriptedConsole, MoveCursorOutOfTheScreenIsError5) {
  ScriptedConsole console(80, 25);
  EXPECT_EQ(DosErrorOf([&] { console.MoveCursor(1, 81); }), 5);
  EXPECT_EQ(DosErrorOf([&] { console.MoveCursor(0, 1); }), 5);
  EXPECT_EQ(DosErrorOf([&] { console.MoveCursor(26, 1); }), 5);
  EXPECT_EQ(DosErrorOf([&] { console.MoveCursor(25, 80); }), 0);
  // Refused moves are recorded too, because the position is noted before it is checked against the
  // screen: three refusals and one success make 4.
  EXPECT_EQ(console.cursor_moves().size(), 4u);
}

TEST(ScriptedConsole, RedirectedOutputLeavesTheScreenCursorAlone) {
  ScriptedConsole console(80, 25, /*output_redirected=*/true, /*input_redirected=*/true);
  console.AddInput("n");
  console.PrintLine("question ?");
  EXPECT_EQ(console.CursorRow(), 1);
  // Nothing was printed on the screen, so the row is still 1 and the row above it is 0, which the
  // screen refuses.
  EXPECT_EQ(DosErrorOf([&] { console.MoveCursor(console.CursorRow() - 1, 11); }), 5);
  EXPECT_EQ(console.ReadLine(""), "n");
  EXPECT_EQ(console.CursorRow(), 1);
  EXPECT_EQ(console.output(), "question ?\nn\n");
  EXPECT_TRUE(console.OutputRedirected());
  EXPECT_TRUE(console.InputRedirected());
}

// The typed answer goes to the screen as an echo and to the transcript as output, once in each.
// Its line end takes the cursor from row 1 to row 2.
TEST(ScriptedConsole, TypedAnswerWithRedirectedOutputEchoesOnTheScreen) {
  ScriptedConsole console(80, 25, /*output_redirected=*/true, /*input_redirected=*/false);
  console.AddInput("t");
  console.ReadLine("");
  EXPECT_EQ(console.CursorRow(), 2);
  EXPECT_EQ(console.output(), "t\n");
}

// An empty line is an answer like another, not the end of the input. The 300-character line is cut
// to 255 and its rest is dropped with it, so the third read finds the queue empty.
TEST(ScriptedConsole, LinesOfAtMost255CharactersThenError62) {
  ScriptedConsole console;
  console.AddInput("");
  console.AddInput(std::string(300, 'o'));
  EXPECT_EQ(console.ReadLine(""), "");
  EXPECT_EQ(console.ReadLine(""), std::string(255, 'o'));
  EXPECT_EQ(DosErrorOf([&] { console.ReadLine(""); }), 62);
  EXPECT_EQ(console.inputs_left(), 0u);
}

TEST(ScriptedConsole, InjectedFailureStrikesTheChosenCallOnly) {
  ScriptedConsole console;
  console.FailCall(Call::kPrintLine, 2, 25);
  console.PrintLine("one");
  EXPECT_EQ(DosErrorOf([&] { console.PrintLine("two"); }), 25);
  console.PrintLine("three");
  console.Write("w");
  // The failed call counts as well, since the count goes up before the failure is thrown. That is
  // why "three" is call 3 and passes.
  EXPECT_EQ(console.CallCount(Call::kPrintLine), 3);
  EXPECT_EQ(console.CallCount(Call::kWrite), 1);
  EXPECT_EQ(console.CallCount(Call::kReadLine), 0);
  EXPECT_EQ(console.output(), "one\nthree\nw");
}

TEST(ScriptedConsole, EveryCallIsABreakCheckPoint) {
  ScriptedConsole console;
  RequestBreak(SIGQUIT);
  try {
    console.Write("x");
    ADD_FAILURE() << "no break";
  } catch (const BreakRequest& request) {
    EXPECT_EQ(request.signal_number(), SIGQUIT);
  }
  // The break strikes before the text is written, so "x" leaves no trace. Throwing it uses it up,
  // and the next write goes through.
  EXPECT_EQ(console.output(), "");
  console.Write("y");
  EXPECT_EQ(console.output(), "y");
}

// The listed paths are kept apart from the transcript, as they stand; a
// break is acted on once the path is written, as the real console does.
TEST(ScriptedConsole, ListedPathsApartFromTheTranscript) {
  ScriptedConsole console;
  console.SetApartFromListedPaths();
  EXPECT_TRUE(console.apart_from_listed_paths());
  EXPECT_TRUE(console.WriteListedPath("del/a\nb"));
  RequestBreak(SIGTERM);
  try {
    console.WriteListedPath("del/\xff");
    ADD_FAILURE() << "no break";
  } catch (const BreakRequest& request) {
    EXPECT_EQ(request.signal_number(), SIGTERM);
  }
  // The call that ended in a break was the second one, so the next is number 3. An injected
  // failure strikes before the path is stored, so "del/c" is missing below.
  console.FailCall(Call::kWriteListedPath, 3, 25);
  EXPECT_EQ(DosErrorOf([&] { console.WriteListedPath("del/c"); }), 25);
  // The NULs are added as single characters, because a string literal converted to std::string
  // would end at its first NUL.
  EXPECT_EQ(console.listed_paths(), std::string("del/a\nb") + '\0' + "del/\xff" + '\0');
  EXPECT_EQ(console.output(), "");
}

TEST(ScriptedConsole, KeyWaitAndLastResort) {
  ScriptedConsole console;
  console.WaitForKey();
  // Line feeds in a last-resort text are kept as line ends, unlike in PrintLine. The two of them
  // take the cursor from row 1 to row 3, as the key wait moves nothing.
  console.WriteLastResort("\nreport\n");
  EXPECT_EQ(console.keys_waited(), 1);
  EXPECT_EQ(console.output(), "\nreport\n");
  EXPECT_EQ(console.CursorRow(), 3);
}

}  // namespace
