// For tests: a small terminal that takes the output the console services
// send (code page 850 bytes, CR, LF, BEL and relative cursor moves) and keeps
// the screen's characters and cursor, as a real terminal shows them.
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
  int row() const { return row_; }
  int column() const { return column_; }
  int beeps() const { return beeps_; }
  int scrolled() const { return scrolled_; }
  // Escape sequences that this terminal does not know.
  const std::vector<std::string>& unknown() const { return unknown_; }

 private:
  void Put(char c);
  void LineFeed();
  void Sequence(std::string_view parameters, char final_byte);

  int width_;
  int height_;
  std::vector<std::string> cells_;
  int row_;
  int column_;
  bool wrap_pending_ = false;
  int beeps_ = 0;
  int scrolled_ = 0;
  std::vector<std::string> unknown_;
  std::string escape_;  // an escape sequence begun in an earlier Feed
};
