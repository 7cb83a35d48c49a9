// The editing of one typed line: its characters, the cursor within it, the
// insert or overtype mode, and the terminal output (code page 850 text,
// cursor moves, beeps) that shows each change, worked out on a ScreenModel so
// that a line wrapping past the last column redraws correctly.
#pragma once

#include <cstddef>
#include <string>

#include "platform/key_decoder.h"
#include "platform/screen_model.h"
#include "platform/text.h"

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  // Starts an empty line at the screen's cursor, in overtype mode.
  explicit LineEditor(ScreenModel& screen);

  // Applies one key. Enter ends the line, with the cursor in column 1 of the
  // row below it; a key that means nothing here, or a character beyond the
  // line's room, beeps.
  void Apply(const Key& key);

  // Puts the cursor behind the line's last character (where a break report
  // then goes).
  void MoveToEnd();

  // Shows the line again from column 1 of the cursor's row, after the
  // terminal was left to others for a while.
  void RedrawHere();

  // The terminal output that the calls so far produced; taking it empties it.
  std::string TakeOutput();

  bool done() const { return done_; }
  const Text& line() const { return line_; }
  std::size_t cursor() const { return cursor_; }
  bool insert_mode() const { return insert_; }

 private:
  void Type(char c);
  void Erase(std::size_t at);
  void MoveTo(std::size_t index);
  void Redraw(std::size_t from, std::size_t old_length);
  void Finish();
  void Beep() { output_ += '\a'; }
  void Emit(const std::string& text);
  void GoTo(long virtual_row, int column);
  long VirtualRow() const { return screen_.row() + screen_.scrolled(); }
  // Cells from column 1 of the line's first row to the character at `index`.
  std::size_t Offset(std::size_t index) const {
    return static_cast<std::size_t>(start_column_ - 1) + index;
  }
  std::size_t Width() const { return static_cast<std::size_t>(screen_.width()); }
  long RowOf(std::size_t index) const;
  int ColumnOf(std::size_t index) const;

  ScreenModel& screen_;
  Text line_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
  bool done_ = false;
  // Where the line starts: a row counted as if the screen never scrolled.
  long start_row_;
  int start_column_;
  std::string output_;
};
