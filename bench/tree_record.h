// What a benchmark tree holds, kept beside it by make_tree so that each run
// can be checked and each tree restored without making the names again: the
// count and an order-free digest of each directory's names, before and after
// a right deleting run, and the shared names themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The names of a directory, seen in any order: their count and the sum of a
// 64-bit hash of each.
struct NameDigest {
  size_t count = 0;
  uint64_t sum = 0;
  void Add(const char* name, size_t length);
  bool operator==(const NameDigest&) const = default;
};

NameDigest DigestOf(const std::vector<std::string>& names);

// The digest of the regular files directly in `directory`. Throws
// std::runtime_error when it cannot be read.
NameDigest DigestOfDirectory(const std::string& directory);

struct TreeRecord {
  size_t files = 0;      // N, as make_tree was given it
  NameDigest reference;  // REF, which no run changes
  NameDigest deletion;   // DEL as made, and as a run that deletes nothing leaves it
  NameDigest left;       // DEL as a right deleting run leaves it
  size_t shared = 0;     // the duplicates
};

// ROOT/TREE and ROOT/SHARED (the shared names, one a line). Both throw
// std::runtime_error on failure.
void WriteTreeRecord(const std::string& root, const TreeRecord& record,
                     const std::vector<std::string>& shared);
TreeRecord ReadTreeRecord(const std::string& root);
std::vector<std::string> ReadSharedNames(const std::string& root);
