#include "platform/console/cursor_motion.h"

#include <algorithm>

namespace {

std::string Step(int count, char final_byte) {
  if (count <= 0) return {};
  std::string sequence = "\x1b[";
  if (count > 1) sequence += std::to_string(count);
  sequence += final_byte;
  return sequence;
}

}  // namespace

std::string MoveCursorSequence(ScreenModel& screen, int row, int column) {
  row = std::clamp(row, 1, screen.height());
  column = std::clamp(column, 1, screen.width());
  std::string out;
  int from_column = screen.column();
  if (screen.wrap_pending()) {
    // A pending wrap survives a move of zero columns on some terminals: a
    // carriage return clears it everywhere.
    out += '\r';
    from_column = 1;
  }
  out += row < screen.row() ? Step(screen.row() - row, 'A') : Step(row - screen.row(), 'B');
  out += column < from_column ? Step(from_column - column, 'D') : Step(column - from_column, 'C');
  screen.Place(row, column);
  return out;
}
