/*
 * Decodes the leading character, ASCII directly and longer forms through libunistring.
 */
#include "platform/shared/utf8_char.h"

#include <unistr.h>

Utf8Char FirstUtf8Char(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return Utf8Char{1, lead};
  ucs4_t code = 0;
  const int length =
      u8_mbtoucr(&code, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // Malformed or cut-short input still takes one byte, so a caller stepping by length moves on.
  if (length <= 0) return Utf8Char{1, std::nullopt};
  return Utf8Char{static_cast<std::size_t>(length), static_cast<char32_t>(code)};
}
