#include "platform/line_editor.h"

#include "platform/cursor_motion.h"

LineEditor::LineEditor(ScreenModel& screen) : screen_(screen) {
  if (screen_.wrap_pending()) {
    // The first character would wrap: the line starts on the next row.
    GoTo(VirtualRow() + 1, 1);
  }
  start_row_ = VirtualRow();
  start_column_ = screen_.column();
}

void LineEditor::Apply(const Key& key) {
  if (done_) return;
  switch (key.kind) {
    case KeyKind::kChar:
      Type(key.ch);
      break;
    case KeyKind::kEnter:
      Finish();
      break;
    case KeyKind::kBackspace:
      cursor_ > 0 ? Erase(cursor_ - 1) : Beep();
      break;
    case KeyKind::kDelete:
      cursor_ < line_.size() ? Erase(cursor_) : Beep();
      break;
    case KeyKind::kLeft:
      cursor_ > 0 ? MoveTo(cursor_ - 1) : Beep();
      break;
    case KeyKind::kRight:
      cursor_ < line_.size() ? MoveTo(cursor_ + 1) : Beep();
      break;
    case KeyKind::kHome:
      MoveTo(0);
      break;
    case KeyKind::kEnd:
      MoveTo(line_.size());
      break;
    case KeyKind::kInsert:
      insert_ = !insert_;
      break;
    case KeyKind::kEscape: {
      std::size_t old_length = line_.size();
      line_.clear();
      cursor_ = 0;
      Redraw(0, old_length);
      break;
    }
    default:
      Beep();
  }
}

void LineEditor::MoveToEnd() { MoveTo(line_.size()); }

void LineEditor::RedrawHere() {
  screen_.CarriageReturn();
  output_ += '\r';
  start_row_ = VirtualRow();
  start_column_ = 1;
  Redraw(0, 0);
}

std::string LineEditor::TakeOutput() {
  std::string taken;
  taken.swap(output_);
  return taken;
}

void LineEditor::Type(char c) {
  bool replaces = !insert_ && cursor_ < line_.size();
  if (!replaces && line_.size() >= kMaxLength) {
    Beep();
    return;
  }
  std::size_t old_length = line_.size();
  if (replaces) {
    line_[cursor_] = c;
  } else {
    line_.insert(cursor_, 1, c);
  }
  ++cursor_;
  Redraw(cursor_ - 1, old_length);
}

void LineEditor::Erase(std::size_t at) {
  std::size_t old_length = line_.size();
  line_.erase(at, 1);
  cursor_ = at;
  Redraw(at, old_length);
}

void LineEditor::MoveTo(std::size_t index) {
  cursor_ = index;
  GoTo(RowOf(index), ColumnOf(index));
}

// Rewrites the line from `from` on, blanks out what is left of a longer old
// line, and puts the cursor back in its place.
void LineEditor::Redraw(std::size_t from, std::size_t old_length) {
  GoTo(RowOf(from), ColumnOf(from));
  std::string text = line_.substr(from);
  if (old_length > line_.size()) text.append(old_length - line_.size(), ' ');
  Emit(text);
  MoveTo(cursor_);
}

// Ends the line as a printed line ends: the last character rewritten in its
// place, then a line end, so that a line ending in the last column takes no
// extra row.
void LineEditor::Finish() {
  done_ = true;
  if (line_.empty()) {
    GoTo(start_row_, start_column_);
  } else {
    GoTo(RowOf(line_.size() - 1), ColumnOf(line_.size() - 1));
    Emit(line_.substr(line_.size() - 1));
  }
  screen_.LineEnd();
  output_ += "\r\n";
}

void LineEditor::Emit(const std::string& text) {
  screen_.Write(text.size());
  output_ += text;
}

// Moves to a place of the line; one below the bottom row is reached by
// scrolling, one scrolled off the top by the top row (a line longer than the
// whole screen cannot be shown).
void LineEditor::GoTo(long virtual_row, int column) {
  long row = virtual_row - screen_.scrolled();
  if (row > screen_.height()) {
    output_ += MoveCursorSequence(screen_, screen_.height(), 1);
    for (; row > screen_.height(); --row) {
      screen_.LineEnd();
      output_ += "\r\n";
    }
  }
  output_ += MoveCursorSequence(screen_, static_cast<int>(row < 1 ? 1 : row), column);
}

long LineEditor::RowOf(std::size_t index) const {
  return start_row_ + static_cast<long>(Offset(index) / Width());
}

int LineEditor::ColumnOf(std::size_t index) const {
  return static_cast<int>(Offset(index) % Width()) + 1;
}
