#include "platform/console/key_decoder.h"

#include <unistr.h>

#include <map>
#include <string_view>

namespace {

constexpr unsigned char kEsc = 0x1B;
// No key's escape sequence is longer; a longer one is skipped as unknown.
constexpr std::size_t kLongestSequence = 16;

Key Plain(KeyKind kind) { return Key{kind, {}}; }

// Whether `byte` may open a UTF-8 character of more than one byte.
bool IsUtf8Lead(unsigned char byte) { return byte >= 0xC2 && byte <= 0xF4; }

// The keys that the escape sequences of common terminals stand for, without
// their leading ESC.
KeyKind SequenceKey(const std::string& sequence) {
  static const std::map<std::string, KeyKind> kSequences = {
      {"[D", KeyKind::kLeft},    {"[C", KeyKind::kRight},   {"OD", KeyKind::kLeft},
      {"OC", KeyKind::kRight},   {"[H", KeyKind::kHome},    {"[F", KeyKind::kEnd},
      {"OH", KeyKind::kHome},    {"OF", KeyKind::kEnd},     {"[1~", KeyKind::kHome},
      {"[4~", KeyKind::kEnd},    {"[7~", KeyKind::kHome},   {"[8~", KeyKind::kEnd},
      {"[2~", KeyKind::kInsert}, {"[3~", KeyKind::kDelete},
  };
  auto found = kSequences.find(sequence);
  return found == kSequences.end() ? KeyKind::kUnknown : found->second;
}

// Whether a key's escape sequence opened by ESC and "[" (a control
// sequence) or "O" goes on with `byte`: the cursor keys, Home, End, the
// function keys, a keypad key, a parameter's digit, or the "[" of the Linux
// console's function keys.
bool OpensKeySequence(bool control_sequence, unsigned char byte) {
  const std::string_view finals = control_sequence ? "ABCDEFGHPQRSZ[" : "ABCDFHPQRS";
  if (control_sequence && byte >= '0' && byte <= '9') return true;
  return byte != 0 && finals.find(static_cast<char>(byte)) != std::string_view::npos;
}

// The key of a byte that stands alone.
Key ControlOrAscii(unsigned char byte) {
  switch (byte) {
    case '\r':
    case '\n': return Plain(KeyKind::kEnter);
    case 0x7F:
    case 0x08: return Plain(KeyKind::kBackspace);
    case 0x03: return Plain(KeyKind::kInterrupt);
    case 0x1C: return Plain(KeyKind::kQuit);
    case 0x1A: return Plain(KeyKind::kSuspend);
    default:
      if (byte < 0x20) return Plain(KeyKind::kUnknown);
      return Key{KeyKind::kChar, std::string(1, static_cast<char>(byte))};
  }
}

}  // namespace

std::vector<Key> KeyDecoder::Feed(unsigned char byte) {
  if (!pending_.empty()) {
    if (static_cast<unsigned char>(pending_[0]) == kEsc) return ContinueEscape(byte);
    return ContinueCharacter(byte);
  }
  bool line_feed_after_return = after_carriage_return_ && byte == '\n';
  after_carriage_return_ = byte == '\r';
  if (line_feed_after_return) return {};  // CR LF is one Enter
  return Start(byte);
}

std::vector<Key> KeyDecoder::Pause() {
  if (pending_.empty()) return {};
  if (static_cast<unsigned char>(pending_[0]) == kEsc && pending_.size() <= 2) {
    return TypedAsTheyAre();  // Esc, or Esc and the "[" or "O" typed after it
  }
  pending_.clear();
  return {Plain(KeyKind::kUnknown)};
}

std::vector<Key> KeyDecoder::Start(unsigned char byte) {
  if (byte >= 0x80 && byte_character_) {
    std::optional<std::string> character = byte_character_(byte);
    if (!character) return {Plain(KeyKind::kUnknown)};
    return {Key{KeyKind::kChar, *character}};
  }
  if (byte == kEsc || IsUtf8Lead(byte)) {
    pending_.assign(1, static_cast<char>(byte));
    return {};
  }
  if (byte >= 0x80) return {Plain(KeyKind::kUnknown)};  // no UTF-8 lead
  return {ControlOrAscii(byte)};
}

std::vector<Key> KeyDecoder::ContinueEscape(unsigned char byte) {
  if (pending_.size() == 1) {
    if (byte == '[' || byte == 'O') {
      pending_ += static_cast<char>(byte);
      return {};
    }
    // No sequence goes on so: the ESC was the Esc key alone, typed just
    // before this byte's key.
    return TypedAsTheyAre(byte);
  }
  bool control_sequence = pending_[1] == '[';
  if (pending_.size() == 2 && !OpensKeySequence(control_sequence, byte)) {
    // Esc, then "[" or "O" typed at once, as "O" opens "Oui".
    return TypedAsTheyAre(byte);
  }
  if (byte < 0x20 || byte > 0x7E) return Restart(byte);
  // The Linux console's function keys: "[[" and one letter.
  bool console_function_key = pending_.size() == 3 && pending_[2] == '[';
  bool final_byte = !control_sequence || console_function_key || (byte >= 0x40 && byte <= 0x7E);
  if (control_sequence && pending_.size() == 2 && byte == '[') final_byte = false;
  if (pending_.size() < kLongestSequence) pending_ += static_cast<char>(byte);
  if (!final_byte) return {};
  std::string sequence = pending_.substr(1);
  bool too_long = pending_.size() >= kLongestSequence;
  pending_.clear();
  return {Plain(too_long ? KeyKind::kUnknown : SequenceKey(sequence))};
}

// The ESC and what follows it were typed as keys, not sent for one: Esc,
// then each byte after it as the key it is, then `next`, when given.
std::vector<Key> KeyDecoder::TypedAsTheyAre(std::optional<unsigned char> next) {
  std::string typed;
  typed.swap(pending_);
  std::vector<Key> keys = {Plain(KeyKind::kEscape)};
  for (std::size_t i = 1; i < typed.size(); ++i)
    keys.push_back(ControlOrAscii(static_cast<unsigned char>(typed[i])));
  if (next) {
    for (const Key& key : Feed(*next)) keys.push_back(key);
  }
  return keys;
}

std::vector<Key> KeyDecoder::ContinueCharacter(unsigned char byte) {
  if ((byte & 0xC0) != 0x80) return Restart(byte);
  pending_ += static_cast<char>(byte);
  ucs4_t code = 0;
  const int length =
      u8_mbtoucr(&code, reinterpret_cast<const uint8_t*>(pending_.data()), pending_.size());
  if (length == -2) return {};  // more is to come
  std::string character;
  character.swap(pending_);
  // Malformed (overlong, a surrogate), or a C1 control character.
  if (length < 0 || code < 0xA0) return {Plain(KeyKind::kUnknown)};
  return {Key{KeyKind::kChar, std::move(character)}};
}

// A key broken off by `byte` is an unknown key; `byte` then starts afresh.
std::vector<Key> KeyDecoder::Restart(unsigned char byte) {
  pending_.clear();
  std::vector<Key> keys = {Plain(KeyKind::kUnknown)};
  for (const Key& key : Feed(byte)) keys.push_back(key);
  return keys;
}
