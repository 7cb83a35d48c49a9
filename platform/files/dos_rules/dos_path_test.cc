#include "platform/files/dos_rules/dos_path.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/dos_error_of.h"

namespace {

struct ParseCase {
  const char* text;
  bool absolute;
  std::vector<Text> directories;
  Text last;
  bool every_file;
};

TEST(DosPathTest, SplitsPathsIntoTheirParts) {
  const ParseCase cases[] = {
      {"C:\\DEL\\A.TXT", true, {"DEL"}, "A.TXT", false},
      {"c:\\DEL\\A.TXT", true, {"DEL"}, "A.TXT", false},
      {"\\DEL\\A.TXT", true, {"DEL"}, "A.TXT", false},
      {"/DEL/A.TXT", true, {"DEL"}, "A.TXT", false},
      {"C:DEL\\A.TXT", false, {"DEL"}, "A.TXT", false},
      {"DEL\\A.TXT", false, {"DEL"}, "A.TXT", false},
      {"A.TXT", false, {}, "A.TXT", false},
      {"C:*.*", false, {}, "*.*", false},
      {"C:\\", true, {}, "", true},
      {"\\", true, {}, "", true},
      {"DEL\\", false, {"DEL"}, "", true},
      {"DEL/", false, {"DEL"}, "", true},
      {"C:\\\\A//B\\/C", true, {"A", "B"}, "C", false},
      {"//A\\\\", true, {"A"}, "", true},
      {"A\\.\\B", false, {"A"}, "B", false},
      // A ".." stays for the host to work out: what it climbs from may be
      // the target of a link.
      {"A\\..\\B", false, {"A", ".."}, "B", false},
      {"..\\B", false, {".."}, "B", false},
      {"A\\..\\..\\..\\B", false, {"A", "..", "..", ".."}, "B", false},
      {"A\\..", false, {"A", ".."}, "", false},
      {"A\\.", false, {"A"}, "", false},
      {"C:\\A\\..\\", true, {"A", ".."}, "", true},
      {"C:\\..", true, {".."}, "", false},
      {"A*\\?\\X*", false, {"A*", "?"}, "X*", false},
      {"+,;=[]\\A..B\\.X", false, {"+,;=[]", "A..B"}, ".X", false},
      {"", false, {}, "", false},
      {"C:", false, {}, "", false},
  };
  for (const auto& c : cases) {
    const DosPath path = ParseDosPath(c.text);
    EXPECT_EQ(path.absolute, c.absolute) << c.text;
    EXPECT_EQ(path.directories, c.directories) << c.text;
    EXPECT_EQ(path.last, c.last) << c.text;
    EXPECT_EQ(path.every_file, c.every_file) << c.text;
  }
}

// "C:" and `count` components of `size` letters, then one of `tail` letters.
Text Repeated(const Text& letter, int count) {
  Text text;
  for (int i = 0; i < count; ++i) text += letter;
  return text;
}

Text LongPath(const Text& letter, int count, int size, int tail) {
  Text path = "C:";
  for (int i = 0; i < count; ++i) path += "\\" + Repeated(letter, size);
  return path + "\\" + Repeated(letter, tail);
}

// Only what cannot name anything on the host is malformed: every other byte
// is part of a name.
// What a listing of a pattern lists in the directory it names.
TEST(DosPathTest, GivesTheNamesThatAPatternLists) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\DEL\\*.*", "*.*"}, {"DEL\\A.TXT", "A.TXT"}, {"C:*.*", "*.*"}, {"DEL\\", "*"},
      {"C:\\", "*"},           {"DEL\\..", ""},         {"C:", ""},
  };
  for (const auto& [pattern, names] : cases) {
    EXPECT_EQ(ListedNamesOf(pattern), names) << pattern;
  }
  EXPECT_EQ(DosErrorOf([] { ListedNamesOf("D:\\*.*"); }), kDeviceUnavailable);
}

// The directory part as the host reads it: every byte as typed but the
// drive, the separators, and the directories spelt as given.
TEST(DosPathTest, WritesTheDirectoryPartForTheHost) {
  struct HostCase {
    const char* text;
    std::vector<Text> spelling;
    Text host;
  };
  const HostCase cases[] = {
      {"copie\\*.*", {"copie"}, "copie/"},
      {"COPIE\\*.*", {"Copie"}, "Copie/"},
      {"./copie//*.*", {"copie"}, "./copie//"},
      {"../x/copie\\*.*", {"..", "x", "copie"}, "../x/copie/"},
      {"C:\\tmp\\Copie\\*.*", {"tmp", "copie"}, "/tmp/copie/"},
      {"c:/tmp/*.*", {"tmp"}, "/tmp/"},
      {"C:*.*", {}, "./"},
      {"*.*", {}, "./"},
      {"C:\\*.*", {}, "/"},
      {"a\\.\\B\\..\\*.*", {"a", "b", ".."}, "a/./b/../"},
      {"dir\\", {"dir"}, "dir/"},
      {"dir\\..", {"dir", ".."}, "dir/../"},
      {"dir\\.", {"dir"}, "dir/./"},
      {"l\xe9 \"x\"\\A.TXT", {"l\xe9 \"x\""}, "l\xe9 \"x\"/"},
  };
  for (const HostCase& c : cases) {
    EXPECT_EQ(HostDirectoryPath(c.text, c.spelling), c.host) << c.text;
  }
}

TEST(DosPathTest, RefusesMalformedPathsAndOtherDrives) {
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
      // Climbing above the root is judged where the path is resolved.
      {"C:\\..", 0},
      {"C:\\A\\..\\..\\B", 0},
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
