// Turns the bytes that a terminal sends for the keys typed into keys: UTF-8
// characters, the line editor's keys, Enter, the break keys, and unknown keys
// (which the editor answers with a beep).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class KeyKind {
  kChar,  // a printable character, in Key::ch as UTF-8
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
  kUnknown,    // anything else: control keys, unknown sequences, malformed UTF-8
};

struct Key {
  KeyKind kind = KeyKind::kUnknown;
  std::string ch;
  bool operator==(const Key&) const = default;
};

class KeyDecoder {
 public:
  // How a terminal whose character set is not UTF-8 sends a character: one
  // byte, 0x80 or above, which this gives as UTF-8 (nothing: no character).
  using ByteCharacter = std::function<std::optional<std::string>(unsigned char)>;

  // A decoder of UTF-8 keys or, with `byte_character`, of a single-byte set.
  explicit KeyDecoder(ByteCharacter byte_character = nullptr)
      : byte_character_(std::move(byte_character)) {}

  // Takes the next byte from the terminal; gives the keys that it completes
  // (none while a key is still incomplete, two when it breaks off one). An
  // ESC, "[" or "O" and a byte that no key's sequence goes on with there
  // were typed: Esc, the character, then the byte's key.
  std::vector<Key> Feed(unsigned char byte);

  // Whether a key has begun and is not complete: an escape sequence, or a
  // multi-byte character. The reader then waits briefly for the rest.
  bool InKey() const { return !pending_.empty(); }

  // The terminal sent nothing more for a while: a lone ESC is the Esc key,
  // and ESC with the "[" or "O" after it are Esc and that character, typed;
  // anything else begun is an unknown key.
  std::vector<Key> Pause();

 private:
  std::vector<Key> Start(unsigned char byte);
  std::vector<Key> ContinueEscape(unsigned char byte);
  std::vector<Key> ContinueCharacter(unsigned char byte);
  std::vector<Key> Restart(unsigned char byte);
  std::vector<Key> TypedAsTheyAre(std::optional<unsigned char> next = std::nullopt);

  ByteCharacter byte_character_;
  std::string pending_;
  bool after_carriage_return_ = false;
};
