// The one listing that the benchmark's minimal programs make of a directory:
// the names of its regular files, as readdir tells them.
#pragma once

#include <string>
#include <unordered_set>

// Adds the names of the regular files of the directory `path` to `names`;
// false when it cannot be opened.
bool ReadNames(const char* path, std::unordered_set<std::string>& names);
