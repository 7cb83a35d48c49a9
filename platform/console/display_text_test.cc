#include "platform/console/display_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFffd(kReplacementCharacter);

struct ShownCase {
  std::string text;
  std::string shown;
};

TEST(Shown, ReplacesWhatIsNoPrintableUtf8) {
  const ShownCase cases[] = {
      {"", ""},
      {"plain.txt", "plain.txt"},
      {"l’été œuvre 2024–2025 prix€ notes…", "l’été œuvre 2024–2025 prix€ notes…"},
      {"😀 日本語 αβγ жЖ Capture 12:30.png", "😀 日本語 αβγ жЖ Capture 12:30.png"},
      {"e\xCC\x81", "e\xCC\x81"},               // a combining mark stays
      {"line\nfeed", "line" + kFffd + "feed"},  // a line stays one line
      {"tab\there\r", "tab" + kFffd + "here" + kFffd},
      {"bell\x07"
       "del\x7F",
       "bell" + kFffd + "del" + kFffd},
      {"c1\xC2\x85"
       "x",
       "c1" + kFffd + "x"},                   // NEL, a C1 control
      {"esc\x1b[2J", "esc" + kFffd + "[2J"},  // no escape sequence gets through
      // What reorders the rest of a line, so that it reads as another name:
      // right-to-left override (U+202E), embeddings (U+202A, U+202B), left-to-
      // right override (U+202D), pop (U+202C), the isolates and their end
      // (U+2066 to U+2069), and the line and paragraph separators.
      {"invoice\u202Etxt.exe", "invoice" + kFffd + "txt.exe"},
      {"\u202A\u202B\u202C\u202D", kFffd + kFffd + kFffd + kFffd},
      {"a\u2066b\u2067c\u2068d\u2069e",
       "a" + kFffd + "b" + kFffd + "c" + kFffd + "d" + kFffd + "e"},
      {"line\u2028sep\u2029para", "line" + kFffd + "sep" + kFffd + "para"},
      // Their neighbours stay: marks of direction, joiners, the next space.
      {"a\u200Eb\u200Fc\u200Dd\u202Fe", "a\u200Eb\u200Fc\u200Dd\u202Fe"},
      {"\u2027\u2029\u202F\u2065\u206A", "\u2027" + kFffd + "\u202F\u2065\u206A"},
      {"\xFF\xFE.txt", kFffd + kFffd + ".txt"},  // every bad byte on its own
      {"caf\x82", "caf" + kFffd},                // code page 850 on disk
      {"cut\xC3", "cut" + kFffd},
      {"\xE2\x82"
       "x",
       kFffd + kFffd + "x"},
      {"\xC0\xAF", kFffd + kFffd},                          // overlong
      {"\xED\xA0\x80", kFffd + kFffd + kFffd},              // surrogate
      {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // past U+10FFFF
  };
  for (const ShownCase& c : cases) {
    EXPECT_EQ(Shown(c.text), c.shown) << c.text;
    EXPECT_EQ(IsShownAsItStands(c.text), c.text == c.shown) << c.text;
    EXPECT_TRUE(IsShownAsItStands(c.shown)) << c.text;
  }
}

TEST(Shown, KeepsTheProgramsLineEndsWhenAsked) {
  std::string out;
  AppendShownLines(out, "\nfirst\x01\nsecond\n");
  EXPECT_EQ(out, "\nfirst" + kFffd + "\nsecond\n");
}

struct WidthCase {
  std::string text;
  int width;
};

TEST(ShownWidth, CountsTheColumnsATerminalGives) {
  const WidthCase cases[] = {
      {"", 0},     {"abc", 3}, {"été", 3}, {"œ–€…’", 5},
      {"日本", 4}, {"😀", 2},   {"a😀b", 4}, {"e\xCC\x81", 1},
      {"αβγ", 3},  {"жЖ", 2},  {kFffd, 1}, {"\xEF\xBC\xA1", 2},  // fullwidth A
  };
  for (const WidthCase& c : cases) EXPECT_EQ(ShownWidth(c.text), c.width) << c.text;
}

TEST(CharacterLength, CutsTextIntoCharactersAndStrayBytes) {
  EXPECT_EQ(CharacterLength(""), 0u);
  EXPECT_EQ(CharacterLength("a"), 1u);
  EXPECT_EQ(CharacterLength("é"), 2u);
  EXPECT_EQ(CharacterLength("€"), 3u);
  EXPECT_EQ(CharacterLength("😀"), 4u);
  EXPECT_EQ(CharacterLength("\xC3"), 1u);
  EXPECT_EQ(CharacterLength("\xE2\x82"
                            "x"),
            1u);
  EXPECT_EQ(CharacterLength("\x80"), 1u);
}

TEST(FirstCharacters, CountsCharactersNotBytes) {
  EXPECT_EQ(FirstCharacters("été", 2), "ét");
  EXPECT_EQ(FirstCharacters("😀😀😀", 2), "😀😀");
  EXPECT_EQ(FirstCharacters("ab", 5), "ab");
  EXPECT_EQ(FirstCharacters("\xFF\xFE"
                            "a",
                            2),
            "\xFF\xFE");
  EXPECT_EQ(FirstCharacters(std::string(300, 'x'), 255), std::string(255, 'x'));
}

}  // namespace
