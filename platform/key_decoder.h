// Turns the bytes that a terminal sends for the keys typed into keys: code
// page 850 characters, the line editor's keys, Enter, the break keys, and
// unknown keys (which the editor answers with a beep).
#pragma once

#include <string>
#include <vector>

enum class KeyKind {
  kChar,       // a character of code page 850, in Key::ch
  kEnter,
  kBackspace,
  kDelete,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kInsert,
  kEscape,     // Esc alone
  kInterrupt,  // Ctrl+C
  kQuit,       // Ctrl+\, the host's Ctrl+Break
  kSuspend,    // Ctrl+Z
  kUnknown,    // anything else: control keys, unknown sequences, characters outside the code page
};

struct Key {
  KeyKind kind = KeyKind::kUnknown;
  char ch = 0;
  bool operator==(const Key&) const = default;
};

class KeyDecoder {
 public:
  // Takes the next byte from the terminal; gives the keys that it completes
  // (none while a key is still incomplete, two when it breaks off one).
  std::vector<Key> Feed(unsigned char byte);

  // Whether a key has begun and is not complete: an escape sequence, or a
  // multi-byte character. The reader then waits briefly for the rest.
  bool InKey() const { return !pending_.empty(); }

  // The terminal sent nothing more for a while: a lone ESC is the Esc key,
  // anything else begun is an unknown key.
  std::vector<Key> Pause();

 private:
  std::vector<Key> Start(unsigned char byte);
  std::vector<Key> ContinueEscape(unsigned char byte);
  std::vector<Key> ContinueCharacter(unsigned char byte);
  std::vector<Key> Restart(unsigned char byte);

  std::string pending_;
  bool after_carriage_return_ = false;
};
