/*
 * Matches names against a listing pattern. The constructor folds the pattern once and prepares the
 * form without its trailing ".*"; Matches folds each name and hands both to MatchWildcards, which
 * works on whole characters.
 */
#include "platform/files/dos_rules/wildcard_match.h"

#include "platform/files/dos_rules/case_fold.h"
#include "platform/shared/utf8_char.h"

namespace {

bool OnlyStars(std::string_view pattern) {
  return !pattern.empty() && pattern.find_first_not_of('*') == std::string_view::npos;
}

}  // namespace

WildcardPattern::WildcardPattern(const Text& component) : folded_(FoldCase(component)) {
  if (folded_.size() >= 2 && folded_.ends_with(".*")) {
    dotless_ = folded_.substr(0, folded_.size() - 2);
  }
  // "*", "*.*" and the like take every name: no need to fold each one.
  matches_all_ = OnlyStars(folded_) || (dotless_ && OnlyStars(*dotless_));
}

bool WildcardPattern::Matches(std::string_view name) const {
  if (matches_all_) return true;
  const Text folded = FoldCase(name);
  if (MatchWildcards(folded_, folded)) return true;
  // Without the test for a dot, "*O.*" would take "A.FOO" through its shortened form "*o".
  return dotless_ && folded.find('.') == Text::npos && MatchWildcards(*dotless_, folded);
}

bool HasWildcards(std::string_view component) {
  return component.find_first_of("*?") != std::string_view::npos;
}

bool MatchWildcards(std::string_view pattern, std::string_view name) {
  constexpr size_t kNone = std::string_view::npos;
  size_t p = 0;
  size_t n = 0;
  size_t star = kNone;  // position of the last "*" met
  size_t resume = 0;    // where the name goes on when that "*" takes one more
  while (n < name.size()) {
    // Tested before the comparison, so that a "*" in the name cannot use up the pattern's "*" as a
    // plain character.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
      continue;
    }
    if (p < pattern.size()) {
      const size_t name_length = FirstUtf8Char(name.substr(n)).length;
      const size_t pattern_length = FirstUtf8Char(pattern.substr(p)).length;
      // Whole characters are compared, so a stray lead byte in the pattern does not match the
      // first byte of "é".
      if (pattern[p] == '?' || pattern.substr(p, pattern_length) == name.substr(n, name_length)) {
        p += pattern_length;
        n += name_length;
        continue;
      }
    }
    if (star == kNone) return false;
    // Lets the last "*" take one more character and tries again from there. For "*A*B" on "XAYAB",
    // the second "*" takes "Y", then "A", before B fits.
    p = star + 1;
    resume += FirstUtf8Char(name.substr(resume)).length;
    n = resume;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
