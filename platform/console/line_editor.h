// The editing of one typed line: its characters (UTF-8, each edited as a
// whole, whatever its length in bytes or columns), the cursor within it, the
// insert or overtype mode, and the terminal output (shown text, cursor moves,
// beeps) that shows each change, worked out on a ScreenModel so that a line
// wrapping past the last column, wide characters included, redraws correctly.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/key_decoder.h"
#include "platform/console/screen_model.h"
#include "platform/shared/text.h"

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  // How a typed character shows on the terminal: a UTF-8 text of one or a
  // few characters (a letter and a "?" for a mark that the terminal's set
  // lacks) that the screen model can measure.
  using ShowCharacter = std::function<std::string(std::string_view)>;

  // Starts an empty line at the screen's cursor, in overtype mode. By
  // default a character shows as display_text.h shows it.
  explicit LineEditor(ScreenModel& screen, ShowCharacter show = nullptr);

  // Applies one key. Enter ends the line, with the cursor in column 1 of the
  // row below it; a key that means nothing here, or a character beyond the
  // line's room, beeps.
  void Apply(const Key& key);

  // Puts the cursor behind the line's last character (where a break report
  // then goes).
  void MoveToEnd();

  // Shows the whole line again from the screen's cursor on, laid out as if
  // it had been typed there, and puts the cursor back in its place within
  // it: for a line shown anew after the terminal was left to others for a
  // while, or changed size.
  void RedrawAtCursor();

  // The terminal output that the calls so far produced, as UTF-8 shown
  // text; taking it empties it.
  std::string TakeOutput();

  bool done() const { return done_; }
  // The line as typed, in UTF-8.
  Text line() const;
  // The cursor and the length, counted in characters.
  std::size_t cursor() const { return cursor_; }
  std::size_t length() const { return characters_.size(); }
  bool insert_mode() const { return insert_; }

 private:
  struct Character {
    std::string typed;  // the key's UTF-8 bytes, combining marks included
    std::string shown;  // what the terminal shows for it
    int width;          // the columns of `shown`
  };
  // A place on the screen: a row counted as if the screen never scrolled.
  struct Place {
    long row;
    int column;
  };

  void StartAtCursor();
  void Type(const std::string& typed);
  bool JoinMark(const std::string& typed);
  void Erase(std::size_t at);
  void MoveTo(std::size_t index);
  void Redraw(std::size_t from, const std::vector<Place>& old_places);
  void Finish();
  void Beep() { output_ += '\a'; }
  void EmitCharacter(const Character& character, Place at);
  void EmitBlanks(long count);
  void GoTo(Place place);
  void Reached();
  long VirtualRow() const { return screen_.row() + screen_.scrolled(); }
  Character Make(const std::string& typed) const;
  // Where each character starts, and where the cursor goes behind the last
  // one: places_[i] for i from 0 to length().
  std::vector<Place> Layout() const;
  long Cells(Place place) const;

  ScreenModel& screen_;
  ShowCharacter show_;
  std::vector<Character> characters_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
  bool done_ = false;
  Place start_{};
  // The lowest row that the cursor has stood on since the line started:
  // the rows down to it are on the terminal.
  long reached_ = 0;
  std::vector<Place> places_;
  std::string output_;
};
