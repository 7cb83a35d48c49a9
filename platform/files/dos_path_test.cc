/*
 * Checks ParseDosPath with two tables: one of paths with the parts expected from them, one of
 * paths with the error number expected, 0 where the path is accepted. The paths near the length
 * limits are built by LongPath and Repeated, so that each limit is tried with the longest path
 * that fits and with one a letter longer.
 */
#include "platform/files/dos_path.h"

#include <gtest/gtest.h>

#include "platform/shared/dos_error_of.h"

namespace {

struct ParseCase {
  const char* text;
  bool absolute;
  // The ".." steps left over once each has taken away a directory before it: in "A\..\..\..\B" the
  // first cancels A, and 2 remain.
  int parent_steps;
  std::vector<Text> directories;
  Text last;
  // Tells apart two paths whose last component is empty: "DEL\" stands for every file there,
  // "A\.." does not.
  bool every_file;
};

TEST(DosPathTest, SplitsPathsIntoTheirParts) {
  const ParseCase cases[] = {
      {"C:\\DEL\\A.TXT", true, 0, {"DEL"}, "A.TXT", false},
      {"c:\\DEL\\A.TXT", true, 0, {"DEL"}, "A.TXT", false},
      {"\\DEL\\A.TXT", true, 0, {"DEL"}, "A.TXT", false},
      {"/DEL/A.TXT", true, 0, {"DEL"}, "A.TXT", false},
      {"C:DEL\\A.TXT", false, 0, {"DEL"}, "A.TXT", false},
      {"DEL\\A.TXT", false, 0, {"DEL"}, "A.TXT", false},
      {"A.TXT", false, 0, {}, "A.TXT", false},
      {"C:*.*", false, 0, {}, "*.*", false},
      {"C:\\", true, 0, {}, "", true},
      {"\\", true, 0, {}, "", true},
      {"DEL\\", false, 0, {"DEL"}, "", true},
      {"DEL/", false, 0, {"DEL"}, "", true},
      {"C:\\\\A//B\\/C", true, 0, {"A", "B"}, "C", false},
      {"//A\\\\", true, 0, {"A"}, "", true},
      {"A\\.\\B", false, 0, {"A"}, "B", false},
      {"A\\..\\B", false, 0, {}, "B", false},
      {"..\\B", false, 1, {}, "B", false},
      {"A\\..\\..\\..\\B", false, 2, {}, "B", false},
      {"A\\..", false, 0, {}, "", false},
      {"A\\.", false, 0, {"A"}, "", false},
      {"C:\\A\\..\\", true, 0, {}, "", true},
      {"A*\\?\\X*", false, 0, {"A*", "?"}, "X*", false},
      {"+,;=[]\\A..B\\.X", false, 0, {"+,;=[]", "A..B"}, ".X", false},
      {"", false, 0, {}, "", false},
      {"C:", false, 0, {}, "", false},
  };
  for (const auto& c : cases) {
    const DosPath path = ParseDosPath(c.text);
    // The rows share these lines, so each message carries the path to show which row failed.
    EXPECT_EQ(path.absolute, c.absolute) << c.text;
    EXPECT_EQ(path.parent_steps, c.parent_steps) << c.text;
    EXPECT_EQ(path.directories, c.directories) << c.text;
    EXPECT_EQ(path.last, c.last) << c.text;
    EXPECT_EQ(path.every_file, c.every_file) << c.text;
  }
}

// "C:" and `count` components of `size` letters, then one of `tail` letters.
Text Repeated(const Text& letter, int count) {
  // The letter is a Text because "é" takes two bytes; the count is of letters, not bytes.
  Text text;
  for (int i = 0; i < count; ++i) text += letter;
  return text;
}

Text LongPath(const Text& letter, int count, int size, int tail) {
  Text path = "C:";
  // Each round adds a separator and a component. With 40 components of 99 letters A and a tail of
  // 92, that is 2 + 40 * 100 + 1 + 92 = 4095 bytes; with é, 2 + 20 * 201 + 1 + 72 gives the same.
  for (int i = 0; i < count; ++i) path += "\\" + Repeated(letter, size);
  return path + "\\" + Repeated(letter, tail);
}

// Only what cannot name anything on the host is malformed: every other byte
// is part of a name.
TEST(DosPathTest, RefusesMalformedPathsAndOtherDrives) {
  // 68 is expected for a drive other than C:, even if more is odd about the path, and 64 for a
  // malformed one, which here includes climbing above the root. The text with a NUL needs its
  // length given, or it would end at that byte.
  const std::pair<Text, int> cases[] = {
      {"D:\\A", 68},
      {"d:A", 68},
      {"Z:", 68},
      {"D:\\A|B", 68},
      {Text("A\0B", 3), 64},
      {"A\tB", 0},
      {"A\x7f", 0},
      {"A\x01\\B\n", 0},
      {"A\"B", 0},
      {"A<B>", 0},
      {"A|B", 0},
      {"C:\\Capture 12:30", 0},
      {"1:\\A", 0},
      {":A", 0},
      {"\xff\xfe\\\xe9t\xe9", 0},
      {"l’été\\Ωμέγα\\中文", 0},
      {"C:\\..", 64},
      {"C:\\A\\..\\..\\B", 64},
      {"\\..\\", 64},
      {Text(255, 'A'), 0},
      {Text(256, 'A'), 64},
      {"C:\\" + Text(255, 'A') + "\\B", 0},
      {"C:\\" + Text(256, 'A') + "\\B", 64},
      // 128 letters é are 256 bytes.
      {Repeated("é", 127), 0},
      {Repeated("é", 128), 64},
      {LongPath("A", 40, 99, 92), 0},  // 4095 bytes
      {LongPath("A", 40, 99, 93), 64},
      {LongPath("é", 20, 100, 36), 0},  // 4095 bytes
      {LongPath("é", 20, 100, 37), 64},
  };
  for (const auto& [text, number] : cases) {
    const Text& path = text;  // a lambda may not capture a structured binding in clang 14
    EXPECT_EQ(DosErrorOf([&] { ParseDosPath(path); }), number) << text.substr(0, 40);
  }
}

}  // namespace
