/*
 * Replays console output onto a grid of cells, so that tests can compare what a screen would show.
 * Feed sorts the bytes: controls act at once, escape sequences gather in escape_ until complete
 * and go to Sequence, and the rest goes to Put. Rows and columns count from 1, the cells from 0.
 * Put, LineFeed and Sequence share the cursor and wrap_pending_.
 */
#include "platform/test_terminal.h"

#include <algorithm>

TestTerminal::TestTerminal(int width, int height, int row, int column)
    : width_(width),
      height_(height),
      cells_(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), ' ')),
      row_(row),
      column_(column) {}

void TestTerminal::Feed(std::string_view output) {
  for (char c : output) {
    if (!escape_.empty()) {
      escape_ += c;
      // The '[' of ESC [ is itself within 0x40 to 0x7E, so a final byte counts only from the third
      // on: ESC [ 1 2 C ends at C, with parameters "12".
      bool final_byte = escape_.size() > 2 && c >= 0x40 && c <= 0x7E;
      if (escape_.size() == 2 && c != '[') final_byte = true;
      if (final_byte) {
        std::string done = escape_;
        escape_.clear();
        if (done[1] == '[') {
          Sequence(std::string_view(done).substr(2, done.size() - 3), done.back());
        } else {
          unknown_.push_back(done);
        }
      }
      continue;
    }
    switch (c) {
      case '\x1b':
        escape_ = c;
        break;
      case '\r':
        column_ = 1;
        wrap_pending_ = false;
        break;
      case '\n':
        LineFeed();
        break;
      case '\a':
        ++beeps_;
        break;
      default:
        Put(c);
    }
  }
}

std::string TestTerminal::Row(int row) const {
  std::string text = cells_[static_cast<std::size_t>(row - 1)];
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void TestTerminal::Put(char c) {
  if (wrap_pending_) {
    column_ = 1;
    LineFeed();
  }
  cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = c;
  // Filling the last column leaves the cursor there. The wrap waits for the next character, so a
  // full row followed by CR LF moves down one row, not two.
  if (column_ == width_) {
    wrap_pending_ = true;
  } else {
    ++column_;
  }
}

void TestTerminal::LineFeed() {
  wrap_pending_ = false;
  if (row_ < height_) {
    ++row_;
    return;
  }
  // On the bottom row the screen moves up instead: the top row is lost and row_ stays.
  cells_.erase(cells_.begin());
  cells_.emplace_back(static_cast<std::size_t>(width_), ' ');
  ++scrolled_;
}

void TestTerminal::Sequence(std::string_view parameters, char final_byte) {
  int count = parameters.empty() ? 1 : std::stoi(std::string(parameters));
  wrap_pending_ = false;
  switch (final_byte) {
    case 'A':
      row_ = std::max(1, row_ - count);
      break;
    case 'B':
      row_ = std::min(height_, row_ + count);
      break;
    case 'C':
      column_ = std::min(width_, column_ + count);
      break;
    case 'D':
      column_ = std::max(1, column_ - count);
      break;
    default:
      unknown_.push_back("\x1b[" + std::string(parameters) + final_byte);
  }
}
