#include "platform/console/terminal_charset.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalCharset, Utf8NeedsNoConversion) {
  for (const char* codeset : {"UTF-8", "utf8", ""}) {
    TerminalCharset charset(codeset);
    EXPECT_TRUE(charset.utf8()) << codeset;
    EXPECT_EQ(charset.Encoded("l’été 😀"), "l’été 😀");
    EXPECT_EQ(charset.DecodedByte(0xE9), std::nullopt);
  }
}

TEST(TerminalCharset, AnUnknownSetIsTakenAsUtf8) {
  EXPECT_TRUE(TerminalCharset("NO-SUCH-CHARSET-42").utf8());
}

TEST(TerminalCharset, Latin1KeepsItsLettersAndTransliteratesTheRest) {
  TerminalCharset charset("ISO-8859-1");
  ASSERT_FALSE(charset.utf8());
  EXPECT_EQ(charset.Encoded("été"), "\xE9t\xE9");
  EXPECT_EQ(charset.Decoded("\xE9t\xE9"), "été");
  // The euro sign and the en dash have no place in Latin-1.
  const std::string shown = charset.Transliterated("prix€ 2024–2025 l’été");
  EXPECT_EQ(shown.find("€"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("–"), std::string::npos) << shown;
  EXPECT_NE(shown.find("été"), std::string::npos) << shown;
  EXPECT_EQ(charset.Decoded(charset.Encoded(shown)), shown);
  EXPECT_EQ(charset.DecodedByte(0xE9), "é");
}

TEST(TerminalCharset, AsciiShowsEveryCharacterAsAsciiAndLosesNone) {
  TerminalCharset charset("ANSI_X3.4-1968");
  ASSERT_FALSE(charset.utf8());
  const std::string shown = charset.Transliterated("a😀b日c\xEF\xBF\xBD" "d…");
  for (char c : shown) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << shown;
  // Every character stands for something: nothing is silently dropped.
  EXPECT_EQ(shown.substr(0, 1), "a");
  EXPECT_NE(shown.find('b'), std::string::npos);
  EXPECT_NE(shown.find('c'), std::string::npos);
  EXPECT_NE(shown.find('d'), std::string::npos);
  EXPECT_GE(shown.size(), 8u) << shown;
  EXPECT_EQ(charset.DecodedByte(0xE9), std::nullopt);
}

}  // namespace
