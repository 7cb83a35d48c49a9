// Matching of a name against the last component of a listing pattern, both
// UTF-8: "*" stands for any run of characters (dots included), "?" for
// exactly one character (a byte that is not part of well-formed UTF-8 is one
// character), and letter case does not count (FoldCase). A trailing ".*"
// also takes a name without a dot, so that "*.*" takes every name.
#pragma once

#include <optional>
#include <string_view>

#include "platform/shared/text.h"

class WildcardPattern {
 public:
  // `component` is the pattern's last component.
  explicit WildcardPattern(const Text& component);

  // Whether `name` matches.
  bool Matches(std::string_view name) const;

 private:
  Text folded_;
  // The pattern without its trailing ".*", tried on names without a dot.
  std::optional<Text> dotless_;
  bool matches_all_ = false;
};

// Whether the pattern holds "*" or "?".
bool HasWildcards(std::string_view component);

// Plain matching of already folded texts, character by character, in time
// linear in their product at worst and without backtracking over more than
// the last "*".
bool MatchWildcards(std::string_view pattern, std::string_view name);
