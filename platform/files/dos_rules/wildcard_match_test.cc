#include "platform/files/dos_rules/wildcard_match.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(WildcardPatternTest, MatchesAsListingsDo) {
  const MatchCase cases[] = {
      {"*.*", "A.TXT", true},
      {"*.*", "README", true},
      {"*.*", "A.B.C", true},
      {"*", "A.TXT", true},
      {"*", "README", true},
      {"A*.TXT", "ABC.TXT", true},
      {"A*.TXT", "A.TXT", true},
      {"A*.TXT", "A.B.TXT", true},
      {"A*.TXT", "BA.TXT", false},
      {"A*.TXT", "ABC.TXTX", false},
      {"?.DOC", "X.DOC", true},
      {"?.DOC", "XY.DOC", false},
      {"?.DOC", ".DOC", false},
      {"FOO.*", "FOO", true},
      {"FOO.*", "FOO.BAR", true},
      {"FOO.*", "FOOD", false},
      {"A*.*", "ABC", true},
      {"*.TXT", "A.TXT.BAK", false},
      {"*A*B", "XAYAB", true},
      {"a.txt", "A.TXT", true},
      {"A.TXT", "a.txt", true},
      {"A.TXT", "AA.TXT", false},
      {"??", "AB", true},
      {"??", "A", false},
      {"*?", "", false},
      // Letters of any script agree with their case partners.
      {"été.*", "ÉTÉ.TXT", true},
      {"ÉTÉ.TXT", "été.txt", true},
      {"αβγ.txt", "ΑΒΓ.TXT", true},
      {"жук*", "ЖУК.doc", true},
      {"*Ж", "ааж", true},
      {"Ω", "ω", true},
      {"é.txt", "e.txt", false},
      // Characters without a case partner match only themselves.
      {"ª.txt", "A.TXT", false},
      {"º.txt", "O.TXT", false},
      {"ª.txt", "ª.TXT", true},
      {"ÿ*", "YES", false},
      {"ÿ*", "ÿes", true},
      {"Ÿ*", "ÿes", true},
      // "?" stands for one character, whatever its length in bytes.
      {"?.DOC", "é.doc", true},
      {"?.DOC", "€.doc", true},
      {"?.DOC", "\xF0\x9F\x98\x80.doc", true},  // an emoji
      {"??.DOC", "é.doc", false},
      {"?t?", "été", true},
      {"*?", "é", true},
      {"*??", "é", false},
      // A byte that is no part of a character is one character.
      {"?.txt", "\xE9.txt", true},
      {"??.txt", "\xC3\xC3.txt", true},
      {"?.txt", "\xE2\x82.txt", false},  // two stray bytes of an unfinished €
      {"??.txt", "\xE2\x82.txt", true},
      {"\xE9*", "\xE9T\xE9", true},
      {"\xC9*", "\xE9T\xE9", false},          // stray bytes have no case
      {"\xC3*", "\xC3\xA9t\xC3\xA9", false},  // a stray lead byte is not é's first byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardPattern(c.pattern).Matches(c.name), c.matches)
        << c.pattern << " / " << c.name;
  }
}

TEST(WildcardPatternTest, ManyStarsStayFast) {
  const std::string wide = std::string(60, '*') + "Ж";
  EXPECT_FALSE(MatchWildcards(wide, std::string(3000, 'a') + "ж\xC3"));
  // Backtracking over every "*" would take forever here.
  const std::string pattern = std::string(60, '*') + "B";
  const std::string name(5000, 'A');
  EXPECT_FALSE(MatchWildcards(pattern, name));
  EXPECT_TRUE(MatchWildcards(pattern, name + "B"));
}

TEST(WildcardPatternTest, KnowsWhetherAComponentHoldsWildcards) {
  EXPECT_TRUE(HasWildcards("*.TXT"));
  EXPECT_TRUE(HasWildcards("A?"));
  EXPECT_FALSE(HasWildcards("A.TXT"));
}

}  // namespace
