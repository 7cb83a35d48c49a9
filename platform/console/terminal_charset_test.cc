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

TEST(TerminalCharset, Latin1KeepsItsLettersAndShowsTheRestAsQuestionMarks) {
  TerminalCharset charset("ISO-8859-1");
  ASSERT_FALSE(charset.utf8());
  EXPECT_EQ(charset.Encoded("été"), "\xE9t\xE9");
  EXPECT_EQ(charset.Decoded("\xE9t\xE9"), "été");
  // The euro sign, the en dash and the right quote have no place in
  // Latin-1; "EUR", "-" or "'" would make another name of it.
  EXPECT_EQ(charset.AsShown("prix€ 2024–2025 l’été"), "prix? 2024?2025 l?été");
  EXPECT_EQ(charset.DecodedByte(0xE9), "é");
}

// A name written decomposed (as macOS writes it) is composed first: the
// letter and its combining accent become the set's one letter, and a mark
// that composes with nothing in the set is a "?", never left out.
TEST(TerminalCharset, ComposesBeforeConvertingAndDropsNothing) {
  struct Case {
    std::string utf8;
    std::string latin1;
  };
  const Case cases[] = {
      {"e\u0301.txt", "\xE9.txt"},
      {"E\u0301TE\u0301", "\xC9T\xC9"},
      {"n\u0303a\u0308", "\xF1\xE4"},
      {"x\u0301", "x?"},                   // no x with an acute accent anywhere
      {"o\u030B", "?"},                    // ő, which Latin-1 lacks: not "o"
      {"\u0151", "?"},                     // the same, precomposed
      {"e\u0301\u0301", "\xE9?"},          // one accent composes, the other has no form
      {"\xEF\xBF\xBD", "?"},               // U+FFFD
      {"caf\x82", "caf?"},                 // a byte that is no UTF-8
      {"a\U000E0047\U000E007Fb", "a??b"},  // tag characters, which iconv leaves out
      {"\U000E0001", "?"},
  };
  TerminalCharset charset("ISO-8859-1");
  for (const Case& c : cases) {
    EXPECT_EQ(charset.Encoded(c.utf8), c.latin1) << c.utf8;
    EXPECT_EQ(charset.AsShown(c.utf8), charset.Decoded(c.latin1)) << c.utf8;
  }
}

TEST(TerminalCharset, AsciiShowsEachCharacterItLacksAsOneQuestionMark) {
  TerminalCharset charset("ANSI_X3.4-1968");
  ASSERT_FALSE(charset.utf8());
  EXPECT_EQ(charset.AsShown("a😀b日c\xEF\xBF\xBD"
                            "d…"),
            "a?b?c?d?");
  EXPECT_EQ(charset.AsShown("l’œuvre e\u0301"), "l??uvre ?");
  EXPECT_EQ(charset.DecodedByte(0xE9), std::nullopt);
}

}  // namespace
