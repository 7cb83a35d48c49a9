// Plain directory chores of the benchmark: making empty files, listing the
// files of a directory and removing a whole tree.
#pragma once

#include <string>
#include <vector>

// Makes `directory` and an empty file in it for each of `names`. Throws
// std::runtime_error on any failure.
void MakeDirectoryOfFiles(const std::string& directory, const std::vector<std::string>& names);

// The names of the regular files directly in `directory`, sorted. Throws
// std::runtime_error when it cannot be read.
std::vector<std::string> FileNames(const std::string& directory);

// Removes `path` and everything below it; a missing path is no failure.
// Throws std::runtime_error on any other failure.
void RemoveTree(const std::string& path);
