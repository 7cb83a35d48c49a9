// A model of the text screen's cursor: what writing text and line ends does to
// it (wrapping, the pending wrap after the last column, scrolling), so that
// the cursor's place is known without asking the terminal. Characters take
// their display width: a wide character that does not fit in the rest of the
// row goes to the next row, leaving the last column empty, as xterm and tmux
// put it; a combining mark takes no column.
#pragma once

#include <cstddef>
#include <string_view>

class ScreenModel {
 public:
  explicit ScreenModel(int width = 80, int height = 25);

  int width() const { return width_; }
  int height() const { return height_; }
  // The cursor, rows and columns counted from 1. After a character written in
  // the last column the cursor stays there with a wrap pending.
  int row() const { return row_; }
  int column() const { return column_; }
  bool wrap_pending() const { return wrap_pending_; }
  // How many rows the screen has scrolled since the model was made.
  long scrolled() const { return scrolled_; }

  // A new screen size; the cursor is kept inside it.
  void Resize(int width, int height);

  // `count` characters of one column each written at the cursor.
  void Write(std::size_t count);
  // One character of `width` columns (0, 1 or 2) written at the cursor.
  void WriteCharacter(int width);
  // A shown text (see display_text.h) written at the cursor: '\n' is a line
  // end, '\r' a carriage return, '\a' takes no column, every other character
  // its display width.
  void Print(std::string_view text);

  // How many columns of its last row `text` (a shown text without line
  // ends) takes when it is written from column 1 of a screen `width` wide:
  // from 1 to `width`, 0 for an empty text.
  static int LastRowColumns(std::string_view text, int width);
  // A line end: column 1 of the next row, scrolling on the bottom row.
  void LineEnd();
  // A carriage return alone: column 1 of the same row.
  void CarriageReturn();
  // Places the cursor; the place must be on the screen (see Contains).
  void Place(int row, int column);
  bool Contains(int row, int column) const;

 private:
  void NextRow();

  int width_;
  int height_;
  int row_ = 1;
  int column_ = 1;
  bool wrap_pending_ = false;
  long scrolled_ = 0;
};
