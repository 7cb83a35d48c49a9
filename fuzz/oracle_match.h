// A deliberately plain wildcard matcher, kept apart from the program's own,
// for the fuzz targets to check it against: "*" takes any run of characters,
// "?" exactly one (a byte that is no part of a UTF-8 character is one),
// letters compare case-blind, and a trailing ".*" also takes a name without a
// dot.
#pragma once

#include <string>

// Whether `name` matches `pattern`, both folded already; by dynamic
// programming over every prefix pair.
bool OracleMatchFolded(const std::string& pattern, const std::string& name);

// Whether the UTF-8 `name` matches the last component `pattern`.
bool OracleMatchComponent(const std::string& pattern, const std::string& name);
