/*
 * Plays back console output on a grid of cells, so that tests can look at the screen a user would
 * see. Feed takes the bytes one at a time and sorts them into characters for Put, controls it
 * handles itself or through LineFeed, and escape sequences for Sequence. Unfinished characters and
 * sequences stay in members between calls, so output may be cut anywhere. Rows and columns count
 * from 1, while the cell vectors count from 0.
 */
#include "platform/console/doubles/test_terminal.h"

#include <unistr.h>
#include <uniwidth.h>

#include <algorithm>

// BlankRow reads width_, so width_ has to be initialised before cells_, which the order of the
// members in the class ensures.
TestTerminal::TestTerminal(int width, int height, int row, int column)
    : width_(width),
      height_(height),
      cells_(static_cast<std::size_t>(height), BlankRow()),
      row_(row),
      column_(column) {}

std::vector<std::string> TestTerminal::BlankRow() const {
  return std::vector<std::string>(static_cast<std::size_t>(width_), " ");
}

void TestTerminal::Feed(std::string_view output) {
  for (char c : output) {
    if (!character_.empty() || static_cast<unsigned char>(c) >= 0x80) {
      character_ += c;
      ucs4_t code = 0;
      const int length =
          u8_mbtoucr(&code, reinterpret_cast<const uint8_t*>(character_.data()), character_.size());
      // u8_mbtoucr gives -2 for a character that is still incomplete, so its bytes wait for the
      // next one. A negative result other than that means bad bytes, which are shown as U+FFFD.
      if (length == -2) continue;
      Put(length > 0 ? character_ : std::string("\xEF\xBF\xBD"));
      character_.clear();
      continue;
    }
    if (!escape_.empty()) {
      escape_ += c;
      // The "[" lies in the range of final bytes itself, hence the size test. For ESC [ 2 A the
      // fourth byte ends the sequence, and Sequence gets "2" and 'A'.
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
      case '\x1b': escape_ = c; break;
      case '\r':
        column_ = 1;
        wrap_pending_ = false;
        break;
      case '\n': LineFeed(); break;
      case '\a': ++beeps_; break;
      default: Put(std::string_view(&c, 1));
    }
  }
}

std::string TestTerminal::Row(int row) const {
  std::string text;
  for (const std::string& cell : Cells(row)) text += cell;
  // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void TestTerminal::Put(std::string_view character) {
  ucs4_t code = static_cast<unsigned char>(character[0]);
  u8_mbtoucr(&code, reinterpret_cast<const uint8_t*>(character.data()), character.size());
  // A screen of one column gives a wide character the one column it has.
  const int width = std::min(std::max(uc_width(code, "UTF-8"), 0), width_);
  // Control characters without a case in Feed end here too, as uc_width gives them -1, raised to 0
  // above.
  if (width == 0) {
    // Joins the character before the cursor.
    const int before = wrap_pending_ ? column_ : std::max(column_ - 1, 1);
    cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(before - 1)] += character;
    return;
  }
  // A full row wraps only when the next character comes: on 5 columns, "abcde" leaves the cursor
  // in column 5 and "f" goes to column 1 of the next row. After this step a wide character has
  // room for its second cell.
  if (wrap_pending_ || (width == 2 && column_ == width_)) {
    column_ = 1;
    LineFeed();
  }
  std::vector<std::string>& row = cells_[static_cast<std::size_t>(row_ - 1)];
  row[static_cast<std::size_t>(column_ - 1)] = std::string(character);
  if (width == 2) row[static_cast<std::size_t>(column_)] = "";
  const int last = column_ + width - 1;
  if (last >= width_) {
    column_ = width_;
    wrap_pending_ = true;
  } else {
    column_ = last + 1;
  }
}

// The column stays as it is; a return to column 1 needs its own CR. On the bottom row the top row
// is dropped and a blank one added, so cells_ keeps height_ rows and row_ does not change.
void TestTerminal::LineFeed() {
  wrap_pending_ = false;
  if (row_ < height_) {
    ++row_;
    return;
  }
  cells_.erase(cells_.begin());
  cells_.push_back(BlankRow());
  ++scrolled_;
}

// A missing parameter counts as 1, and moves stop at the screen's edges without scrolling. The
// pending wrap is dropped, so the next character is put where the cursor stands.
void TestTerminal::Sequence(std::string_view parameters, char final_byte) {
  int count = parameters.empty() ? 1 : std::stoi(std::string(parameters));
  wrap_pending_ = false;
  switch (final_byte) {
    case 'A': row_ = std::max(1, row_ - count); break;
    case 'B': row_ = std::min(height_, row_ + count); break;
    case 'C': column_ = std::min(width_, column_ + count); break;
    case 'D': column_ = std::max(1, column_ - count); break;
    case 'J':
      if (parameters.empty() || parameters == "0") {  // from the cursor to the screen's end
        std::vector<std::string>& row = cells_[static_cast<std::size_t>(row_ - 1)];
        std::fill(row.begin() + column_ - 1, row.end(), " ");
        // As an index from 0, row_ is already the row below the cursor's. The cursor itself does
        // not move.
        for (std::size_t below = static_cast<std::size_t>(row_); below < cells_.size(); ++below) {
          cells_[below] = BlankRow();
        }
        break;
      }
      unknown_.push_back("\x1b[" + std::string(parameters) + final_byte);
      break;
    default: unknown_.push_back("\x1b[" + std::string(parameters) + final_byte);
  }
}
