#include "platform/console/line_editor.h"

#include "platform/console/cursor_motion.h"
#include "platform/console/display_text.h"

LineEditor::LineEditor(ScreenModel& screen, ShowCharacter show)
    : screen_(screen), show_(std::move(show)) {
  StartAtCursor();
}

void LineEditor::StartAtCursor() {
  if (screen_.wrap_pending()) {
    // The first character would wrap: the line starts on the next row,
    // reached by a line end, which scrolls on the bottom row as the wrap
    // would; a move down stops there, and the line would overwrite the row.
    screen_.LineEnd();
    output_ += "\r\n";
  }
  start_ = {VirtualRow(), screen_.column()};
  reached_ = start_.row;
  places_ = Layout();
}

void LineEditor::Apply(const Key& key) {
  if (done_) return;
  const std::size_t length = characters_.size();
  switch (key.kind) {
    case KeyKind::kChar: Type(key.ch); break;
    case KeyKind::kEnter: Finish(); break;
    case KeyKind::kBackspace: cursor_ > 0 ? Erase(cursor_ - 1) : Beep(); break;
    case KeyKind::kDelete: cursor_ < length ? Erase(cursor_) : Beep(); break;
    case KeyKind::kLeft: cursor_ > 0 ? MoveTo(cursor_ - 1) : Beep(); break;
    case KeyKind::kRight: cursor_ < length ? MoveTo(cursor_ + 1) : Beep(); break;
    case KeyKind::kHome: MoveTo(0); break;
    case KeyKind::kEnd: MoveTo(length); break;
    case KeyKind::kInsert: insert_ = !insert_; break;
    case KeyKind::kEscape: {
      const std::vector<Place> old_places = places_;
      characters_.clear();
      cursor_ = 0;
      places_ = Layout();
      Redraw(0, old_places);
      break;
    }
    default: Beep();
  }
}

void LineEditor::MoveToEnd() { MoveTo(characters_.size()); }

void LineEditor::RedrawAtCursor() {
  StartAtCursor();
  Redraw(0, {});
}

std::string LineEditor::TakeOutput() {
  std::string taken;
  taken.swap(output_);
  return taken;
}

Text LineEditor::line() const {
  Text line;
  for (const Character& character : characters_) line += character.typed;
  return line;
}

LineEditor::Character LineEditor::Make(const std::string& typed) const {
  Character character{typed, show_ ? show_(typed) : Shown(typed), 0};
  character.width = ShownWidth(character.shown);
  return character;
}

void LineEditor::Type(const std::string& typed) {
  if (JoinMark(typed)) return;
  const bool replaces = !insert_ && cursor_ < characters_.size();
  if (!replaces && characters_.size() >= kMaxLength) {
    Beep();
    return;
  }
  const std::vector<Place> old_places = places_;
  if (replaces) {
    characters_[cursor_] = Make(typed);
  } else {
    characters_.insert(characters_.begin() + static_cast<long>(cursor_), Make(typed));
  }
  ++cursor_;
  places_ = Layout();
  Redraw(cursor_ - 1, old_places);
}

// A character that takes no column (a combining mark) belongs to the
// character before the cursor, and is edited with it from then on.
bool LineEditor::JoinMark(const std::string& typed) {
  const Character mark = Make(typed);
  if (mark.width != 0 || cursor_ == 0) return false;
  Character& base = characters_[cursor_ - 1];
  base.typed += mark.typed;
  base.shown += mark.shown;
  Redraw(cursor_ - 1, places_);  // the mark takes no column: the places stay
  return true;
}

void LineEditor::Erase(std::size_t at) {
  const std::vector<Place> old_places = places_;
  characters_.erase(characters_.begin() + static_cast<long>(at));
  cursor_ = at;
  places_ = Layout();
  Redraw(at, old_places);
}

void LineEditor::MoveTo(std::size_t index) {
  cursor_ = index;
  GoTo(places_[index]);
}

// Rewrites the line from the character `from` on, blanks out what is left of
// a longer old line, and puts the cursor back in its place.
void LineEditor::Redraw(std::size_t from, const std::vector<Place>& old_places) {
  Place begin = places_[from];
  if (from < old_places.size() && Cells(old_places[from]) < Cells(begin)) {
    begin = old_places[from];  // the old line used the end of a row left empty now
  }
  GoTo(begin);
  for (std::size_t i = from; i < characters_.size(); ++i) {
    EmitCharacter(characters_[i], places_[i]);
  }
  const long end = Cells(places_.back());
  if (!old_places.empty() && Cells(old_places.back()) > end) {
    EmitBlanks(Cells(old_places.back()) - end);
  }
  MoveTo(cursor_);
}

// Ends the line as a printed line ends: the last character rewritten in its
// place, then a line end, so that a line ending in the last column takes no
// extra row.
void LineEditor::Finish() {
  done_ = true;
  if (characters_.empty()) {
    GoTo(start_);
  } else {
    const std::size_t last = characters_.size() - 1;
    GoTo(places_[last]);
    EmitCharacter(characters_[last], places_[last]);
  }
  screen_.LineEnd();
  output_ += "\r\n";
  Reached();
}

// Writes a character at its place, which is the cursor's or, for a wide
// character that does not fit the rest of the row, the next row's start: the
// end of the row is then blanked, as the terminal leaves it.
void LineEditor::EmitCharacter(const Character& character, Place at) {
  Place cursor = {VirtualRow(), screen_.column()};
  if (screen_.wrap_pending()) cursor = {cursor.row + 1, 1};
  const long gap = Cells(at) - Cells(cursor);
  if (gap > 0) {
    EmitBlanks(gap);
  } else if (gap < 0) {
    GoTo(at);
  }
  screen_.Print(character.shown);
  output_ += character.shown;
  Reached();
}

void LineEditor::EmitBlanks(long count) {
  if (count <= 0) return;
  screen_.Write(static_cast<std::size_t>(count));
  output_.append(static_cast<std::size_t>(count), ' ');
  Reached();
}

// Moves to a place of the line. A row below the lowest one that the cursor
// has reached may not be on the terminal yet (the line may stand on the
// bottom row, wherever the screen model has it, since the model only counts
// rows from where the run started): it is reached by line ends, which
// scroll the text up on the bottom row, where a move down would go nowhere.
// A row scrolled off the top is reached by the top row (a line longer than
// the whole screen cannot be shown).
void LineEditor::GoTo(Place place) {
  if (place.row > reached_) {
    output_ += MoveCursorSequence(screen_, static_cast<int>(reached_ - screen_.scrolled()), 1);
    while (VirtualRow() < place.row) {
      screen_.LineEnd();
      output_ += "\r\n";
    }
    Reached();
  }
  const long row = place.row - screen_.scrolled();
  output_ += MoveCursorSequence(screen_, static_cast<int>(row < 1 ? 1 : row), place.column);
}

void LineEditor::Reached() {
  if (VirtualRow() > reached_) reached_ = VirtualRow();
}

std::vector<LineEditor::Place> LineEditor::Layout() const {
  const int width = screen_.width();
  std::vector<Place> places;
  places.reserve(characters_.size() + 1);
  Place place = start_;
  for (const Character& character : characters_) {
    // One character two columns wide; a character shown as several, such as
    // "x?", is narrow ones.
    const bool wide =
        character.width == 2 &&
        CharacterWidth(
            std::string_view(character.shown).substr(0, CharacterLength(character.shown))) == 2;
    if (wide && width > 1 && place.column == width) place = {place.row + 1, 1};
    places.push_back(place);
    const long cells = place.column - 1 + character.width;
    place = {place.row + cells / width, static_cast<int>(cells % width) + 1};
  }
  places.push_back(place);
  return places;
}

// Cells from column 1 of the line's first row to `place`.
long LineEditor::Cells(Place place) const {
  return (place.row - start_.row) * screen_.width() + (place.column - 1);
}
