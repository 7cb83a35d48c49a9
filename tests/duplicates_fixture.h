// A fixture for tests through the real binary: a temporary tree with a
// reference directory "ref" and a deletion directory "d", and duplicates
// made by name in both.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/temp_tree.h"

class DuplicatesTest : public testing::Test {
 protected:
  void SetUp() override {
    tree.MakeDir("ref");
    tree.MakeDir("d");
  }
  // Each name as an empty file in both directories.
  void Duplicates(const std::vector<std::string>& names) const {
    for (const std::string& name : names) {
      tree.Write("ref/" + name);
      tree.Write("d/" + name);
    }
  }
  TempTree tree;
};
