/*
 * Checks UpperCase over the whole byte range of code page 850. The expected letters are written in
 * UTF-8 and converted by ToCp850, so they do not repeat the byte values of the table under test.
 * kLetters serves twice: as the pairs that must change, and as the list of bytes that the last
 * test leaves out.
 */
#include "platform/upper_case.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/cp850_codec.h"

namespace {

// The code page 850 bytes of a UTF-8 text, as iconv's table has them.
std::string ToCp850(const std::string& utf8) {
  std::optional<Text> cp850 = Utf8ToCp850(utf8);
  // A failed conversion is reported here and gives an empty text, which the size check on the
  // lower-case letters then stops.
  EXPECT_TRUE(cp850.has_value()) << utf8;
  return cp850.value_or("");
}

struct Letter {
  const char* lower;
  const char* upper;
};

constexpr Letter kLetters[] = {
    {"ü", "Ü"}, {"é", "É"}, {"â", "Â"}, {"ä", "Ä"}, {"à", "À"}, {"å", "Å"}, {"ç", "Ç"},
    {"ê", "Ê"}, {"ë", "Ë"}, {"è", "È"}, {"ï", "Ï"}, {"î", "Î"}, {"ì", "Ì"}, {"æ", "Æ"},
    {"ô", "Ô"}, {"ö", "Ö"}, {"ò", "Ò"}, {"û", "Û"}, {"ù", "Ù"}, {"ø", "Ø"}, {"á", "Á"},
    {"í", "Í"}, {"ó", "Ó"}, {"ú", "Ú"}, {"ñ", "Ñ"}, {"ã", "Ã"}, {"õ", "Õ"}, {"þ", "Þ"},
    {"ý", "Ý"}, {"ÿ", "Y"}, {"ª", "A"}, {"º", "O"},
};

TEST(UpperCase, AccentedLettersBecomeTheirCapitalsInCodePage850) {
  for (const Letter& letter : kLetters) {
    std::string lower = ToCp850(letter.lower);
    ASSERT_EQ(lower.size(), 1u) << letter.lower;
    EXPECT_EQ(UpperCase(lower), ToCp850(letter.upper)) << letter.lower;
  }
}

TEST(UpperCase, AsciiLettersOnly) {
  // The '{' comes right after 'z' in ASCII and so tests the upper end of the range.
  EXPECT_EQ(UpperCase("oui, Non; tout 09-_z{"), "OUI, NON; TOUT 09-_Z{");
  EXPECT_EQ(UpperCase(""), "");
}

TEST(UpperCase, EveryOtherByteStays) {
  std::string changed;
  // Only lower-case forms are left out: é (0x82) is skipped, while É (0x90) must come back
  // unchanged.
  for (const Letter& letter : kLetters) changed += ToCp850(letter.lower);
  for (char c = 'a'; c <= 'z'; ++c) changed += c;
  for (int byte = 0; byte < 256; ++byte) {
    std::string text(1, static_cast<char>(byte));
    if (changed.find(text[0]) == std::string::npos) {
      EXPECT_EQ(UpperCase(text), text) << byte;
    }
  }
  // Letters without a capital in the list: ß, µ, ð, ı stay as they are.
  for (const char* other : {"ß", "µ", "ð", "ı", "É", "Z"}) {
    EXPECT_EQ(UpperCase(ToCp850(other)), ToCp850(other)) << other;
  }
}

}  // namespace
