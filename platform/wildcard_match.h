// Matching of a name against the last component of a listing pattern: "*"
// stands for any run of characters (dots included), "?" for exactly one, and
// letter case does not count. A trailing ".*" also takes a name without a
// dot, so that "*.*" takes every name.
#pragma once

#include <optional>
#include <string_view>

#include "platform/text.h"

class WildcardPattern {
 public:
  // `component` is the pattern's last component, in code page 850.
  explicit WildcardPattern(const Text& component);

  // Whether `name` (code page 850) matches.
  bool Matches(const Text& name) const;

 private:
  Text folded_;
  // The pattern without its trailing ".*", tried on names without a dot.
  std::optional<Text> dotless_;
  bool matches_all_ = false;
};

// Whether the pattern holds "*" or "?".
bool HasWildcards(std::string_view component);

// Plain matching of already folded texts, in time linear in their product at
// worst and without backtracking over more than the last "*".
bool MatchWildcards(std::string_view pattern, std::string_view name);
