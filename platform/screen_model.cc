/*
 * Follows where a terminal's cursor stands as text is written, without keeping the text. Line ends
 * and wraps move down through NextRow, which counts a scrolled row once the bottom is reached. A
 * character in the last column leaves the cursor there with wrap_pending_ set: the next character
 * written does the wrap, while a line end, carriage return or placement cancels it.
 */
#include "platform/screen_model.h"

#include <algorithm>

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
  // Writing nothing must not use up a pending wrap.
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
  // At width 80, three characters from column 79 use 81 cells: one row down, the last in column 1,
  // the cursor in column 2.
  int last = static_cast<int>((cells - 1) % static_cast<std::size_t>(width_)) + 1;
  if (last == width_) {
    column_ = width_;
    wrap_pending_ = true;
  } else {
    column_ = last + 1;
  }
}

void ScreenModel::Print(std::string_view text) {
  std::size_t run = 0;
  for (char c : text) {
    if (c != '\n' && c != '\r') {
      ++run;
      continue;
    }
    Write(run);
    run = 0;
    c == '\n' ? LineEnd() : CarriageReturn();
  }
  Write(run);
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
