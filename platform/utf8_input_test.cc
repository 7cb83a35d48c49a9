#include "platform/utf8_input.h"

#include <gtest/gtest.h>

TEST(DecodeInputLine, UsesTheCodePageAndKeepsWhatIsNoUtf8) {
  struct Case {
    std::string bytes;
    Text line;
  };
  const Case cases[] = {
      {"oui", "oui"},
      {"\xC3\xA9t\xC3\xA9", "\x82t\x82"},  // été
      {"\xC2\xBA", "\xA7"},                // º
      {"\xE2\x82\xAC" "5", "?5"},          // € has no place in the code page
      {"\xF0\x9F\x98\x80", "?"},           // nor has an emoji
      {"\xA7 \x82", "\xA7 \x82"},          // already code page 850
      {"\xC3", "\xC3"},                    // cut short
      {"\xE0\x80\xAF", "\xE0\x80\xAF"},    // overlong
      {"\xED\xA0\x80", "\xED\xA0\x80"},    // surrogate
      {"\xF0\x8F\xBF\xBF", "\xF0\x8F\xBF\xBF"},  // overlong in four bytes
      {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},  // past U+10FFFF
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeInputLine(c.bytes), c.line) << c.bytes;
}
