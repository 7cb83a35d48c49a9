#include "platform/console/composed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ComposedCase {
  std::string text;
  std::string composed;
};

TEST(Composed, JoinsCombiningMarksToTheirLetters) {
  const ComposedCase cases[] = {
      {"", ""},
      {"plain.txt", "plain.txt"},
      {"e\u0301.txt", "é.txt"},  // as macOS writes é
      {"o\u0301", "ó"},
      {"E\u0301TE\u0301", "ÉTÉ"},
      {"a\u0308o\u0308u\u0308", "äöü"},
      {"\u1E9B\u0323", "\u1E9B\u0323"},    // long s with dot: stays NFC
      {"q\u0323\u0307", "q\u0323\u0307"},  // nothing to compose with
      {"q\u0307\u0323", "q\u0323\u0307"},  // marks in canonical order
      {"\u212B", "\u00C5"},                // the angstrom sign is Å
      {"\u1100\u1161", "\uAC00"},          // Hangul jamo compose
      {"été", "été"},
      {"ﬁ 日本 😀", "ﬁ 日本 😀"},  // compatibility forms stay
      {"\u0301x", "\u0301x"},    // a mark with nothing before it
  };
  for (const ComposedCase& c : cases) EXPECT_EQ(Composed(c.text), c.composed) << c.text;
}

TEST(Composed, KeepsBytesThatAreNoUtf8AndComposesNothingAcrossThem) {
  EXPECT_EQ(Composed("caf\x82"), "caf\x82");
  EXPECT_EQ(Composed("\xFF"
                     "e\u0301\xFE"),
            "\xFF"
            "é\xFE");
  EXPECT_EQ(Composed("e\xFF\u0301"), "e\xFF\u0301");
  EXPECT_EQ(Composed("cut\xC3"), "cut\xC3");
  EXPECT_EQ(Composed("\xED\xA0\x80"
                     "a\u0300"),
            "\xED\xA0\x80"
            "à");  // a surrogate's bytes
}

}  // namespace
