#include "platform/upper_case.h"

#include <array>

namespace {

// Code page 850 byte values: each lower-case letter with the capital it
// becomes. ÿ has no capital in the code page and becomes Y; the ordinal
// indicators ª and º become A and O.
constexpr std::array<std::pair<unsigned char, unsigned char>, 32> kAccented = {{
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x83, 0xB6},  // â Â
    {0x84, 0x8E},  // ä Ä
    {0x85, 0xB7},  // à À
    {0x86, 0x8F},  // å Å
    {0x87, 0x80},  // ç Ç
    {0x88, 0xD2},  // ê Ê
    {0x89, 0xD3},  // ë Ë
    {0x8A, 0xD4},  // è È
    {0x8B, 0xD8},  // ï Ï
    {0x8C, 0xD7},  // î Î
    {0x8D, 0xDE},  // ì Ì
    {0x91, 0x92},  // æ Æ
    {0x93, 0xE2},  // ô Ô
    {0x94, 0x99},  // ö Ö
    {0x95, 0xE3},  // ò Ò
    {0x96, 0xEA},  // û Û
    {0x97, 0xEB},  // ù Ù
    {0x9B, 0x9D},  // ø Ø
    {0xA0, 0xB5},  // á Á
    {0xA1, 0xD6},  // í Í
    {0xA2, 0xE0},  // ó Ó
    {0xA3, 0xE9},  // ú Ú
    {0xA4, 0xA5},  // ñ Ñ
    {0xC6, 0xC7},  // ã Ã
    {0xE4, 0xE5},  // õ Õ
    {0xE7, 0xE8},  // þ Þ
    {0xEC, 0xED},  // ý Ý
    {0x98, 'Y'},   // ÿ
    {0xA6, 'A'},   // ª
    {0xA7, 'O'},   // º
}};

constexpr std::array<unsigned char, 256> MakeTable() {
  std::array<unsigned char, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 'a' + 'A');
  for (auto [lower, upper] : kAccented) table[lower] = upper;
  return table;
}

constexpr std::array<unsigned char, 256> kUpper = MakeTable();

}  // namespace

Text UpperCase(const Text& text) {
  Text result = text;
  for (char& c : result) c = static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
  return result;
}
