#include "platform/console/upper_case.h"

#include <unicase.h>
#include <unistr.h>

#include <array>
#include <string_view>

#include "platform/shared/utf8_char.h"

namespace {

// The lower-case letters whose capitals the old code page held; the capital
// of each comes from the Unicode data.
constexpr std::u32string_view kWithCapital = U"üéâäàåçêëèïîìæôöòûùøáíóúñãõþý";

// Letters without a capital in the code page, which took a plain one.
constexpr std::array<std::pair<char32_t, char32_t>, 3> kPlainCapital = {{
    {U'ÿ', U'Y'},
    {U'ª', U'A'},
    {U'º', U'O'},
}};

// Every letter of the repertoire lies in U+00A0 to U+00FF: the capital of
// each code point of that block, or 0 where it stays.
std::array<char32_t, 0x60> MakeTable() {
  std::array<char32_t, 0x60> table{};
  for (char32_t lower : kWithCapital) table[lower - 0xA0] = uc_toupper(lower);
  for (auto [lower, upper] : kPlainCapital) table[lower - 0xA0] = upper;
  return table;
}

void AppendUtf8(Text& out, char32_t code) {
  uint8_t buffer[6];
  const int length = u8_uctomb(buffer, code, sizeof buffer);
  out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
}

}  // namespace

Text UpperCase(const Text& text) {
  static const std::array<char32_t, 0x60> kUpper = MakeTable();
  Text result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const Utf8Char c = FirstUtf8Char(std::string_view(text).substr(i));
    if (c.code && *c.code >= 'a' && *c.code <= 'z') {
      result += static_cast<char>(*c.code - 'a' + 'A');
    } else if (c.code && *c.code >= 0xA0 && *c.code <= 0xFF && kUpper[*c.code - 0xA0] != 0) {
      AppendUtf8(result, kUpper[*c.code - 0xA0]);
    } else {
      result.append(text, i, c.length);
    }
    i += c.length;
  }
  return result;
}
