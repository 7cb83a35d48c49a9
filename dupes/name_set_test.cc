#include "dupes/name_set.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace {

// The set against the standard library's, over names that grow the table
// many times: every name added is found, and only those.
TEST(NameSet, FindsExactlyTheNamesAdded) {
  NameSet set;
  std::unordered_set<std::string> added;
  for (int i = 0; i < 50000; ++i) {
    const std::string name = "N" + std::to_string(i * 7919 % 100003);
    set.Insert(name);
    added.insert(name);
  }
  EXPECT_EQ(set.size(), added.size());
  for (int i = 0; i < 100003; ++i) {
    const std::string name = "N" + std::to_string(i);
    EXPECT_EQ(set.Contains(name), added.contains(name)) << name;
  }
}

// Byte for byte: no case folding, no trimming, and a name added twice is
// held once.
TEST(NameSet, ComparesBytes) {
  NameSet set;
  EXPECT_FALSE(set.Contains("a"));
  for (const char* name : {"a.txt", "A.TXT", "a.txt", "\xC3\xA9t\xC3\xA9"}) set.Insert(name);
  EXPECT_EQ(set.size(), 3u);
  for (const char* name : {"a.txt", "A.TXT", "\xC3\xA9t\xC3\xA9"}) EXPECT_TRUE(set.Contains(name));
  for (const char* name : {"A.txt", "a.txt ", "a.tx", "\xC3\x89T\xC3\x89", ""}) {
    EXPECT_FALSE(set.Contains(name)) << name;
  }
}

}  // namespace
