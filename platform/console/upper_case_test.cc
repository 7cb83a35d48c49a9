/*
 * Checks upper-casing letter by letter from a table, then that characters without a capital in the
 * repertoire, and bytes that are not valid UTF-8, come through unchanged.
 */
#include "platform/console/upper_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Letter {
  const char* lower;
  const char* upper;
};

constexpr Letter kLetters[] = {
    {"ü", "Ü"}, {"é", "É"}, {"â", "Â"}, {"ä", "Ä"}, {"à", "À"}, {"å", "Å"}, {"ç", "Ç"}, {"ê", "Ê"},
    {"ë", "Ë"}, {"è", "È"}, {"ï", "Ï"}, {"î", "Î"}, {"ì", "Ì"}, {"æ", "Æ"}, {"ô", "Ô"}, {"ö", "Ö"},
    {"ò", "Ò"}, {"û", "Û"}, {"ù", "Ù"}, {"ø", "Ø"}, {"á", "Á"}, {"í", "Í"}, {"ó", "Ó"}, {"ú", "Ú"},
    {"ñ", "Ñ"}, {"ã", "Ã"}, {"õ", "Õ"}, {"þ", "Þ"}, {"ý", "Ý"}, {"ÿ", "Y"}, {"ª", "A"}, {"º", "O"},
};

TEST(UpperCase, AccentedLettersBecomeTheirCapitals) {
  for (const Letter& letter : kLetters) {
    EXPECT_EQ(UpperCase(letter.lower), letter.upper) << letter.lower;
    // ASCII neighbours show that the scan steps over the whole letter and that a change of length
    // does no harm: "xÿy" is four bytes, "XYY" three.
    EXPECT_EQ(UpperCase(std::string("x") + letter.lower + "y"),
              std::string("X") + letter.upper + "Y");
  }
  EXPECT_EQ(UpperCase("l’été"), "L’ÉTÉ");
}

TEST(UpperCase, AsciiLettersOnly) {
  EXPECT_EQ(UpperCase("oui, Non; tout 09-_z{"), "OUI, NON; TOUT 09-_Z{");
  EXPECT_EQ(UpperCase(""), "");
}

TEST(UpperCase, EveryOtherCharacterAndByteStays) {
  for (int byte = 0; byte < 256; ++byte) {
    // The explicit length makes byte 0 a text of one byte, not an empty one.
    const std::string text(1, static_cast<char>(byte));
    if (byte < 'a' || byte > 'z') {
      EXPECT_EQ(UpperCase(text), text) << byte;
    }
  }
  // Letters outside the repertoire keep their case: Greek, Cyrillic, œ, ß,
  // µ, ð, ı; capitals stay capitals.
  for (const char* other :
       {"ß", "µ", "ð", "ı", "É", "Z", "α", "ж", "œ", "ŷ", "日", "😀", "\xC3", "\xC3\xC3\xA9"}) {
    // The first \xC3 has no continuation byte and stays; the \xC3\xA9 after it is a valid é and
    // becomes \xC3\x89.
    const std::string expected = std::string(other) == "\xC3\xC3\xA9" ? "\xC3\xC3\x89" : other;
    EXPECT_EQ(UpperCase(other), expected) << other;
  }
}

}  // namespace
