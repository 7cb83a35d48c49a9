#include "platform/console/screen_model.h"

#include <algorithm>

#include "platform/console/display_text.h"

namespace {

bool IsPlainAscii(char c) { return c >= 0x20 && c < 0x7F; }

}  // namespace

ScreenModel::ScreenModel(int width, int height) { Resize(width, height); }

void ScreenModel::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  row_ = std::min(row_, height_);
  if (column_ > width_) {
    column_ = width_;
    wrap_pending_ = false;
  }
}

void ScreenModel::Write(std::size_t count) {
  if (count == 0) return;
  if (wrap_pending_) {
    NextRow();
    column_ = 1;
    wrap_pending_ = false;
  }
  // The first character lands at the cursor; each further one at the next
  // column, wrapping before it when the row is full.
  std::size_t cells = static_cast<std::size_t>(column_ - 1) + count;  // cells used from column 1
  std::size_t rows_down = (cells - 1) / static_cast<std::size_t>(width_);
  for (std::size_t i = 0; i < rows_down; ++i) NextRow();
  int last = static_cast<int>((cells - 1) % static_cast<std::size_t>(width_)) + 1;
  if (last == width_) {
    column_ = width_;
    wrap_pending_ = true;
  } else {
    column_ = last + 1;
  }
}

void ScreenModel::WriteCharacter(int width) {
  if (width <= 0) return;  // a combining mark joins the character before it
  if (width == 1 || width_ == 1) {
    Write(1);
    return;
  }
  if (wrap_pending_ || column_ + width - 1 > width_) {
    // It does not fit: the rest of the row stays empty.
    NextRow();
    column_ = 1;
    wrap_pending_ = false;
  }
  column_ += width - 1;
  Write(1);
}

// Runs of plain ASCII are counted at once; other characters one by one.
void ScreenModel::Print(std::string_view text) {
  while (!text.empty()) {
    std::size_t run = 0;
    while (run < text.size() && IsPlainAscii(text[run])) ++run;
    Write(run);
    text.remove_prefix(run);
    if (text.empty()) break;
    const std::size_t length = CharacterLength(text);
    const char c = text[0];
    if (c == '\n') {
      LineEnd();
    } else if (c == '\r') {
      CarriageReturn();
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      WriteCharacter(CharacterWidth(text.substr(0, length)));
    }
    text.remove_prefix(length);
  }
}

int ScreenModel::LastRowColumns(std::string_view text, int width) {
  if (text.empty()) return 0;
  ScreenModel screen(width, 2);
  screen.Print(text);
  return screen.wrap_pending() ? screen.width() : screen.column() - 1;
}

void ScreenModel::LineEnd() {
  NextRow();
  column_ = 1;
  wrap_pending_ = false;
}

void ScreenModel::CarriageReturn() {
  column_ = 1;
  wrap_pending_ = false;
}

void ScreenModel::Place(int row, int column) {
  row_ = std::clamp(row, 1, height_);
  column_ = std::clamp(column, 1, width_);
  wrap_pending_ = false;
}

bool ScreenModel::Contains(int row, int column) const {
  return row >= 1 && row <= height_ && column >= 1 && column <= width_;
}

void ScreenModel::NextRow() {
  if (row_ < height_) {
    ++row_;
  } else {
    ++scrolled_;
  }
}
