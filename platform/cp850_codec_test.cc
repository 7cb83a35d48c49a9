#include "platform/cp850_codec.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp850CodecTest, EveryByteSurvivesTheRoundTrip) {
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    const Text cp850(1, static_cast<char>(byte));
    const auto utf8 = Cp850ToUtf8(cp850);
    ASSERT_TRUE(utf8) << byte;
    EXPECT_EQ(Utf8ToCp850(*utf8), cp850) << byte;
  }
}

TEST(Cp850CodecTest, ControlBytesAreTheirOwnControlCharacters) {
  // iconv maps 0x01..0x1F and 0x7F to the same control code points, not to
  // the pictures that a DOS screen shows for them.
  EXPECT_EQ(Cp850ToUtf8("\x01\x1f\x7f"), "\x01\x1f\x7f");
}

TEST(Cp850CodecTest, AccentedNamesConvertBothWays) {
  EXPECT_EQ(Cp850ToUtf8("\x82t\x82.txt"), "\xc3\xa9t\xc3\xa9.txt");  // été.txt
  EXPECT_EQ(Utf8ToCp850("\xc3\xa9t\xc3\xa9.txt"), "\x82t\x82.txt");
  EXPECT_EQ(Utf8ToCp850("\xc3\x9c"), "\x9a");  // Ü
}

TEST(Cp850CodecTest, InvalidOrForeignUtf8IsRefused) {
  const char* cases[] = {
      "\xff",              // not UTF-8 at all
      "a\xc3",             // cut short
      "\xc0\xaf",          // over-long form of "/"
      "\xed\xa0\x80",      // a surrogate
      "\xe2\x82\xac",      // the euro sign, absent from the code page
      "\xe6\x97\xa5.txt",  // a CJK character
      "a\xf3\xa0\x81\x87",  // a tag character, which iconv drops silently
      "\xf3\xa0\x80\x81\xc3\xa9",  // one before a character the page has
  };
  for (const char* text : cases) EXPECT_FALSE(Utf8ToCp850(text)) << text;
}

}  // namespace
