#include "platform/files/dos_rules/case_fold.h"

#include <gtest/gtest.h>

namespace {

struct AgreeCase {
  const char* a;
  const char* b;
  bool agree;
};

TEST(FoldCaseTest, OnlyTrueCasePairsAgree) {
  const AgreeCase cases[] = {
      {"Lettre.TXT", "lettre.txt", true},
      {"é", "É", true},
      {"Élève", "éLÈVE", true},
      {"α", "Α", true},
      {"σοφία", "ΣΟΦΊΑ", true},
      {"ж", "Ж", true},
      {"Щука", "щУКА", true},
      {"œuvre", "ŒUVRE", true},
      {"ÿ", "Ÿ", true},
      {"ÿ", "Y", false},
      {"ÿ", "y", false},
      {"ª", "A", false},
      {"ª", "a", false},
      {"º", "O", false},
      {"º", "o", false},
      {"Nº", "NO", false},
      {"é", "e", false},
      {"l’été", "L’ÉTÉ", true},
      {"l’été", "l'été", false},
      {"2024–2025", "2024-2025", false},
      {"日本", "日本", true},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FoldCase(c.a) == FoldCase(c.b), c.agree) << c.a << " / " << c.b;
  }
}

TEST(FoldCaseTest, CharactersWithoutCaseStayAsTheyAre) {
  for (const char* text : {"ª", "º", "ÿ", "日本", "€", "-_.*?", "123"}) {
    EXPECT_EQ(FoldCase(text), text);
  }
}

// Bytes that are no part of well-formed UTF-8 fold to themselves, and the
// characters around them fold as usual.
TEST(FoldCaseTest, StrayBytesStayAsTheyAre) {
  struct {
    std::string name;
    std::string folded;
  } const cases[] = {
      {"\xE9t\xE9", "\xE9t\xE9"},                // Latin-1 été
      {"\x90T\x90", "\x90t\x90"},                // code page 850 ÉTÉ
      {"A\xC3", "a\xC3"},                        // an unfinished character at the end
      {"\xE2\x82Ж", "\xE2\x82ж"},                // an unfinished € before Ж
      {"\xC0\xAF", "\xC0\xAF"},                  // an overlong "/"
      {"\xED\xA0\x80", "\xED\xA0\x80"},          // a surrogate
      {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},  // past U+10FFFF
      {std::string("A\0B", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldCase(c.name), c.folded) << c.name;
  EXPECT_NE(FoldCase("\xC9"), FoldCase("\xE9"));  // Latin-1 É and é have no case
}

}  // namespace
