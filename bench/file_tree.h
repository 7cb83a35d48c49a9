// Plain file chores of the benchmark: making empty files, listing the files
// of a directory, reading a whole file and removing a whole tree.
#pragma once

#include <string>
#include <vector>

// Makes `directory` and an empty file in it for each of `names`. Throws
// std::runtime_error on any failure.
void MakeDirectoryOfFiles(const std::string& directory, const std::vector<std::string>& names);

// Makes an empty file in `directory` for each of `names` that it lacks.
// Throws std::runtime_error on any other failure.
void RestoreFiles(const std::string& directory, const std::vector<std::string>& names);

// The names of the regular files directly in `directory`, sorted. Throws
// std::runtime_error when it cannot be read.
std::vector<std::string> FileNames(const std::string& directory);

// The whole content of the file at `path`; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Removes `path` and everything below it; a missing path is no failure.
// Throws std::runtime_error on any other failure.
void RemoveTree(const std::string& path);
