// For tests: a small terminal that takes the output the console services
// send (UTF-8 text, CR, LF, BEL, relative cursor moves and the erasing of
// the screen below the cursor) and keeps the screen's characters and cursor,
// as a real terminal shows them: a wide character takes two cells and goes
// to the next row when it does not fit the rest of the row (the last column
// then stays blank), a combining mark joins the cell before it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TestTerminal {
 public:
  TestTerminal(int width, int height, int row = 1, int column = 1);

  void Feed(std::string_view output);

  // The row's characters, trailing blanks removed.
  std::string Row(int row) const;
  // The row's cells: each holds its character, the second cell of a wide
  // character holds nothing.
  const std::vector<std::string>& Cells(int row) const {
    return cells_[static_cast<std::size_t>(row - 1)];
  }
  int row() const { return row_; }
  int column() const { return column_; }
  int beeps() const { return beeps_; }
  int scrolled() const { return scrolled_; }
  // Escape sequences that this terminal does not know.
  const std::vector<std::string>& unknown() const { return unknown_; }

 private:
  void Put(std::string_view character);
  void LineFeed();
  void Sequence(std::string_view parameters, char final_byte);
  std::vector<std::string> BlankRow() const;

  int width_;
  int height_;
  std::vector<std::vector<std::string>> cells_;
  int row_;
  int column_;
  bool wrap_pending_ = false;
  int beeps_ = 0;
  int scrolled_ = 0;
  std::vector<std::string> unknown_;
  std::string escape_;     // an escape sequence begun in an earlier Feed
  std::string character_;  // a UTF-8 character begun in an earlier Feed
};
