/*
 * Brings a name to a form that can be compared byte for byte. ASCII names take a short way without
 * decoding; others are decoded, folded and encoded again one character at a time.
 */
#include "platform/files/dos_rules/case_fold.h"

#include <unicode/uchar.h>
#include <unistr.h>

#include <string_view>

#include "platform/shared/utf8_char.h"

namespace {

bool IsAscii(std::string_view text) {
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative, and without the cast this test would
    // miss them.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Simple folding of ASCII is lower-casing A to Z.
Text FoldAscii(Text text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

void AppendCode(Text& out, char32_t code) {
  uint8_t bytes[6];
  const int length = u8_uctomb(bytes, static_cast<ucs4_t>(code), sizeof bytes);
  // A length below 1 means that the code could not be encoded; nothing is added then.
  if (length > 0) out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

}  // namespace

Text FoldCase(std::string_view name) {
  if (IsAscii(name)) return FoldAscii(Text(name));
  Text folded;
  folded.reserve(name.size());
  std::string_view rest = name;
  while (!rest.empty()) {
    const Utf8Char c = FirstUtf8Char(rest);
    if (c.code) {
      AppendCode(folded, static_cast<char32_t>(
                             u_foldCase(static_cast<UChar32>(*c.code), U_FOLD_CASE_DEFAULT)));
    } else {
      // No character could be decoded here, so the byte is kept as it is.
      folded += rest.front();
    }
    rest.remove_prefix(c.length);
  }
  return folded;
}
