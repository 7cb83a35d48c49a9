#include "platform/utf8_input.h"

#include "platform/cp850_codec.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at the start of `bytes`
// (no overlong form, no surrogate, nothing past U+10FFFF), or 0.
std::size_t WellFormedLength(std::string_view bytes) {
  std::size_t length = Utf8LengthFromLead(static_cast<unsigned char>(bytes[0]));
  if (length == 0 || length > bytes.size()) return 0;
  char32_t code = static_cast<unsigned char>(bytes[0]) & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (!IsContinuation(byte)) return 0;
    code = (code << 6) | (byte & 0x3F);
  }
  if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return 0;
  if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
  return length;
}

}  // namespace

std::size_t Utf8LengthFromLead(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::optional<char> Cp850OfUtf8Char(std::string_view utf8) {
  // Malformed bytes fail in Utf8ToCp850, which converts its result back and
  // compares.
  std::optional<Text> cp850 = Utf8ToCp850(utf8);
  if (!cp850 || cp850->size() != 1) return std::nullopt;
  return (*cp850)[0];
}

Text DecodeInputLine(std::string_view bytes) {
  Text line;
  while (!bytes.empty()) {
    std::size_t length = WellFormedLength(bytes);
    if (length == 0) {
      line += bytes[0];
      length = 1;
    } else {
      line += Cp850OfUtf8Char(bytes.substr(0, length)).value_or('?');
    }
    bytes.remove_prefix(length);
  }
  return line;
}
