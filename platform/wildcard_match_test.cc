/*
 * Checks wildcard matching in two layers. A table of patterns and names goes through
 * WildcardPattern, which folds case and handles a trailing ".*", while the timing test calls
 * MatchWildcards directly, with texts that need no folding. HasWildcards is tested on its own.
 */
#include "platform/wildcard_match.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(WildcardPatternTest, MatchesAsListingsDo) {
  // The ".*" rows turn on the dot: FOO has none, so "FOO.*" is tried as "FOO" and matches, while
  // FOOD, also dotless, fails against that same "FOO".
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
      {"\x82t\x82.*", "\x90T\x90.TXT", true},  // été.* takes ÉTÉ.TXT
      {"\x98*", "YES", true},                   // ÿ folds to Y
      {"??", "AB", true},
      {"??", "A", false},
      {"*?", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardPattern(c.pattern).Matches(c.name), c.matches)
        << c.pattern << " / " << c.name;
  }
}

TEST(WildcardPatternTest, ManyStarsStayFast) {
  // Backtracking over every "*" would take forever here.
  const std::string pattern = std::string(60, '*') + "B";
  // With no B in the name, the match fails only at the end; 61 pattern characters by 5000 bound
  // the work at about 305,000 steps.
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
