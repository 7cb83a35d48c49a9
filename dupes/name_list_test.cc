#include "dupes/name_list.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Walk(const NameList& list) {
  std::vector<std::string> names;
  NameList::Cursor cursor(list);
  for (std::string_view name; cursor.Next(name);) names.emplace_back(name);
  return names;
}

TEST(NameList, GivesBackEveryNameInOrderAcrossBlocks) {
  // Names of every length from 1 to 255, over and over: they fill many
  // blocks, and some blocks end with room too small for the next name.
  std::vector<std::string> added;
  for (size_t i = 0; i < 20000; ++i) {
    added.push_back(std::string(1 + i % 255, static_cast<char>('a' + i % 26)) + std::to_string(i));
  }
  NameList list;
  for (const std::string& name : added) list.Add(name);
  EXPECT_EQ(Walk(list), added);
}

TEST(NameList, KeepsItsViewsWhileNamesAreAdded) {
  NameList list;
  list.Add("first");
  NameList::Cursor cursor(list);
  std::string_view first;
  ASSERT_TRUE(cursor.Next(first));
  for (int i = 0; i < 5000; ++i) list.Add(std::string(200, 'x'));
  EXPECT_EQ(first, "first");
  EXPECT_EQ(Walk(list).size(), 5001u);
}

TEST(NameList, EmptyAndLongestNames) {
  NameList list;
  EXPECT_TRUE(Walk(list).empty());
  const std::string longest(NameList::kLongestName, 'L');
  list.Add(longest);
  list.Add("after");
  EXPECT_EQ(Walk(list), (std::vector<std::string>{longest, "after"}));
  EXPECT_THROW(list.Add(longest + "L"), std::bad_alloc);
}

}  // namespace
