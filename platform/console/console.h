// The console services that the program's logic uses: lines of UTF-8 text on
// an 80-column-style screen (or a redirected output), the screen cursor, and
// one edited line of keyboard (or redirected) input. Texts are shown as
// display_text.h says: a byte that is not part of valid UTF-8, every
// control character (a line feed included), the bidirectional controls and
// the line and paragraph separators show as U+FFFD, so that a text given to
// PrintLine stays one line in its own order; line ends are PrintLine's own. Failures
// are thrown as DosError; a break request noticed inside a call is thrown as
// BreakRequest.
#pragma once

#include "platform/shared/text.h"

class Console {
 public:
  virtual ~Console() = default;

  // Writes `text` at the cursor, then a line end.
  virtual void PrintLine(const Text& text) = 0;

  // Writes `text` at the cursor with no line end.
  virtual void Write(const Text& text) = 0;

  // Writes out what a redirected output holds back. Output to a terminal is
  // never held back; redirected output is written in blocks of a few
  // thousand bytes, and what is held back goes out before the input is read,
  // at Flush and with the report of a failure.
  virtual void Flush() = 0;

  // The screen cursor's row, counted from 1. Right after PrintLine, one less
  // is the row where the text ended.
  virtual int CursorRow() = 0;

  // The screen's width in columns.
  virtual int ScreenWidth() = 0;

  // How many columns of its last row `text` takes on the screen when it is
  // printed from column 1 at the screen's width: from 1 to ScreenWidth()
  // (each character as wide as the terminal shows it; a wide character that
  // does not fit the rest of a row goes to the next), 0 for an empty text.
  virtual int ColumnsOnLastRow(const Text& text) = 0;

  // Puts the screen cursor at `row`, `column` (both from 1). Out of the screen:
  // DosError kIllegalFunctionCall.
  virtual void MoveCursor(int row, int column) = 0;

  // Reads one line typed at the cursor (edited, echoed), or one line of
  // redirected input, without its line end: UTF-8 as typed, or the bytes of the
  // redirected line as they stand. Redirected input that has ended before any
  // character: DosError kInputPastEnd. `question` is what the line answers, as
  // it stands on the screen in front of the cursor (empty for none): when the
  // screen can no longer be trusted while the line is typed (the program went
  // on after a stop, the window changed size), it is shown again on a fresh
  // line, with the line typed so far behind it.
  virtual Text ReadLine(const Text& question) = 0;

  // Sets the console apart from the standard output for the rest of the
  // run, before anything is written: every text goes to the host's error
  // stream as it would otherwise go to the output (a terminal there, or
  // redirected), and the standard output carries only what WriteListedPath
  // writes.
  virtual void SetApartFromListedPaths() = 0;

  // Writes the bytes of `path` as they stand, then one NUL byte, to the
  // standard output, at once, in one write (a pipe takes up to 4096 bytes
  // whole or not at all), so that a reader never sees a path without its
  // end; to a terminal the path is shown as PrintLine shows a text. True
  // once the path is out: a break noticed before or while it was written is
  // then acted on. False when a break stopped the writing before the path
  // was out whole (the output did not take it in the short time it then
  // has): nothing more is written, and the break waits for the next check
  // point. An output that fails: DosError 25.
  virtual bool WriteListedPath(const Text& path) = 0;

  // Makes sure that the standard output of the listed paths takes writes,
  // before the first file is taken away: a write of nothing, which a full
  // device or an output open for reading only refuses (DosError 25); a pipe
  // whose reader has gone is found at the first path.
  virtual void ProbeListedPathsOutput() = 0;

  virtual bool OutputRedirected() = 0;
  virtual bool InputRedirected() = 0;

  // Puts a question and gives its answer: prints `question` as a line, puts
  // the screen cursor right after its last character, wherever on the screen
  // that line ended, and reads the answer typed there as ReadAnswer does
  // (read_answer.h). Built on the calls of this interface, so that every
  // console follows the same rules (console.cc).
  Text Ask(const Text& question);

  // The key prompt's wait: discards keys typed ahead, waits for one key (not
  // echoed), discards again.
  virtual void WaitForKey() = 0;

  // Writes the last-resort report: to the output when it can, else to the
  // host's error stream. Its line feeds are line ends. Never throws.
  virtual void WriteLastResort(const Text& text) noexcept = 0;
};
