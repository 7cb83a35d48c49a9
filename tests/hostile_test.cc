// The real binary in hostile environments: an output that cannot be
// written, closed standard streams, a pipe closed early, names and paths at
// the limits, names in every letter of the code page and names that no DOS
// name can stand for, and a directory swapped for a link while a question
// waits. Whatever happens, no file but a duplicate goes, and the run ends
// through the way its rules give.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/child_process.h"
#include "tests/pty_session.h"
#include "tests/temp_tree.h"

namespace {

const std::string kDeviceFaultReport =
    "Défaillance du périphérique dans ligne Pas de numéro de ligne dans module DUPEZAP  à "
    "l'adresse ";
const std::string kInputEnded = "ERREUR FATALE: L'entrée dépasse la fin de fichier..";

int passed_cases = 0;

class HostileTest : public testing::Test {
 protected:
  HostileTest() {
    tree.MakeDir("ref");
    tree.MakeDir("del");
    for (const char* name : {"A", "B", "C"}) {
      tree.Write(std::string("ref/") + name);
      tree.Write(std::string("del/") + name);
    }
    tree.Write("del/KEEP");
  }
  void TearDown() override {
    if (!HasFailure()) ++passed_cases;
  }
  static void TearDownTestSuite() {
    std::cout << "[figures] hostile cases passed " << passed_cases << "\n";
  }

  ChildSpec Spec(std::vector<std::string> arguments) const {
    ChildSpec spec;
    spec.binary = DupezapPath();
    spec.arguments = std::move(arguments);
    spec.directory = tree.root();
    spec.output_file = tree.Path("out");
    spec.error_file = tree.Path("err");
    return spec;
  }
  std::string Out() const { return ReadFile(tree.Path("out")); }
  std::string Err() const { return ReadFile(tree.Path("err")); }
  void ExpectNothingDeleted() const {
    EXPECT_EQ(tree.Names("del"), (std::set<std::string>{"A", "B", "C", "KEEP"}));
    EXPECT_EQ(tree.Names("ref").size(), 3u);
  }

  TempTree tree;
};

// Output that cannot be written, from its first line: the fatal line cannot
// be either, and the last-resort report goes to the error stream.
TEST_F(HostileTest, OutputThatCannotBeWrittenGivesTheReportOnTheErrorStream) {
  for (ChildSpec::Out out : {ChildSpec::Out::kFull, ChildSpec::Out::kClosed}) {
    ChildSpec spec = Spec({"ref", "del", "/Y"});
    spec.out = out;
    const ChildEnd end = RunChild(spec);
    EXPECT_EQ(end.exit_code, 255) << static_cast<int>(out);
    EXPECT_NE(Err().find(kDeviceFaultReport), std::string::npos) << Err();
    ExpectNothingDeleted();
  }
}

// A standard input that is closed reads as one that has ended.
TEST_F(HostileTest, ClosedOrEmptyInputEndsTheQuestionsThroughTheFatalLine) {
  for (ChildSpec::In in : {ChildSpec::In::kClosed, ChildSpec::In::kText, ChildSpec::In::kNull}) {
    ChildSpec spec = Spec({"ref", "del"});
    spec.in = in;
    const ChildEnd end = RunChild(spec);
    const std::string out = Out();
    EXPECT_EQ(end.exit_code, 1) << static_cast<int>(in) << ": " << out;
    EXPECT_TRUE(out.ends_with(kInputEnded + "\n")) << static_cast<int>(in) << ": " << out;
    ExpectNothingDeleted();
  }
}

// A reader that goes away after the first line: the next line fails, so does
// the fatal line, the report goes to the error stream, and the run stops
// deleting there.
TEST_F(HostileTest, PipeClosedEarlyStopsTheRunWithTheLastResortReport) {
  const int duplicates = 20000;
  for (int i = 0; i < duplicates; ++i) {
    const std::string name = "N" + std::to_string(i);
    for (const char* directory : {"ref/", "del/"}) tree.Write(directory + name);
  }
  struct Mode {
    std::vector<std::string> arguments;
    std::string answers;
  };
  std::string yes;
  for (int i = 0; i < duplicates + 3; ++i) yes += "o\n";
  for (const Mode& mode : {Mode{{"ref", "del", "/Y"}, ""}, Mode{{"ref", "del"}, yes}}) {
    ChildSpec spec = Spec(mode.arguments);
    spec.out = ChildSpec::Out::kPipe;
    spec.in = mode.answers.empty() ? ChildSpec::In::kNull : ChildSpec::In::kText;
    spec.input = mode.answers;
    Child child(spec);
    char byte = 0;
    while (read(child.output_pipe(), &byte, 1) == 1 && byte != '\n') {
    }
    child.ClosePipe();  // as `| head -1` does
    const ChildEnd end = child.Wait();
    const std::set<std::string> left = tree.Names("del");
    EXPECT_EQ(end.exit_code, 255) << mode.arguments.size();
    EXPECT_NE(Err().find(kDeviceFaultReport), std::string::npos) << Err();
    EXPECT_TRUE(left.contains("KEEP"));
    EXPECT_GT(left.size(), 1000u) << "the run went on deleting after its output was gone";
    EXPECT_EQ(tree.Names("ref").size(), static_cast<size_t>(duplicates) + 3);
    for (int i = 0; i < duplicates; ++i) {
      const std::string name = "N" + std::to_string(i);
      if (!left.contains(name)) tree.Write("del/" + name);
    }
  }
}

// A file made or looked at relative to an open directory, for paths
// longer than the host lets one name at once.
class OpenDirectory {
 public:
  explicit OpenDirectory(const std::string& path)
      : fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY)) {}
  ~OpenDirectory() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  void Make(const std::string& name) const {
    const int fd = openat(fd_, name.c_str(), O_WRONLY | O_CREAT, 0644);
    EXPECT_GE(fd, 0) << name.size();
    if (fd >= 0) close(fd);
  }
  bool Has(const std::string& name) const {
    struct stat status;
    return fstatat(fd_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
  }

 private:
  int fd_;
};

// Names of 255 bytes, and a deletion directory whose path takes nearly the
// 4095 bytes that a typed path may have: every duplicate goes, also one whose
// full path is longer than that, since it is deleted by the directory held
// and its name; nothing else is touched.
TEST_F(HostileTest, NamesAndPathsAtTheirLimits) {
  // The deep directory's path, with its closing separator, leaves 100 bytes
  // for a name.
  const size_t target = 4095 - 100 - tree.root().size() - 2;
  std::string deep = "del";
  while (deep.size() + 201 < target) {
    deep += "/" + std::string(200, 'd');
    tree.MakeDir(deep);
  }
  deep += "/" + std::string(target - deep.size() - 1, 'e');
  tree.MakeDir(deep);
  ASSERT_EQ(tree.root().size() + 1 + deep.size() + 1, 3995u);
  const std::string longest(255, 'L');
  const std::string fitting(100, 'F');
  const std::string too_long(101, 'T');
  for (const std::string& name : {longest, fitting, too_long}) {
    tree.Write("ref/" + name);
    tree.Write("del/" + name);
  }
  const OpenDirectory deepest(tree.Path(deep));
  ASSERT_TRUE(deepest.ok());
  deepest.Make(fitting);
  deepest.Make(too_long);

  ChildSpec spec = Spec({tree.Path("ref"), tree.Path("del"), "/Y"});
  EXPECT_EQ(RunChild(spec).exit_code, 0) << Out();
  for (const std::string& name : {longest, fitting, too_long}) {
    EXPECT_FALSE(tree.Exists("del/" + name)) << name.size();
  }
  spec.arguments = {tree.Path("ref"), tree.Path(deep), "/Y"};
  EXPECT_EQ(RunChild(spec).exit_code, 0) << Out();
  EXPECT_FALSE(deepest.Has(fitting));
  EXPECT_FALSE(deepest.Has(too_long));
  EXPECT_TRUE(tree.Exists("del/KEEP"));
  EXPECT_EQ(tree.Names("ref").size(), 6u);
}

// The characters of the code page that the program once spoke: the printable
// ASCII ones (now with those that DOS paths kept for themselves) and the 128
// of its upper half, in names of both directories: each duplicate goes and
// its path is printed as it is named.
const char kUpperHalf[] =
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒáíóúñÑªº¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐└┴┬├─┼ãÃ╚╔╩╦╠═╬¤ðÐÊËÈıÍÎÏ┘┌█▄¦"
    "Ì▀ÓßÔÒõÕµþÞÚÛÙýÝ¯´\xc2\xad±‗¾¶§÷¸°¨·¹³²■\xc2\xa0";

TEST_F(HostileTest, EveryLetterOfTheCodePageInNames) {
  std::vector<std::string> characters;
  for (char c = 0x20; c < 0x7F; ++c) {
    if (c != '/') characters.emplace_back(1, c);
  }
  for (const char* at = kUpperHalf; *at != '\0';) {
    size_t size = 1;
    while ((static_cast<unsigned char>(at[size]) & 0xC0) == 0x80) ++size;
    characters.emplace_back(at, size);
    at += size;
  }
  ASSERT_EQ(characters.size(), 94u + 128u);
  std::vector<std::string> names;
  for (const std::string& character : characters) {
    const std::string name = "N" + character + "X";
    names.push_back(name);
    tree.Write("ref/" + name);
    tree.Write("del/" + name);
  }
  EXPECT_EQ(RunChild(Spec({"ref", "del", "/Y"})).exit_code, 0) << Out();
  const std::string out = Out();
  for (const std::string& name : names) {
    EXPECT_FALSE(tree.Exists("del/" + name)) << name;
    EXPECT_NE(out.find("DEL\\" + name + "\n"), std::string::npos) << name;
  }
  EXPECT_EQ(tree.Names("del"), (std::set<std::string>{"KEEP"}));
}

// Names that no DOS name could stand for are names like any other: bytes
// that are not UTF-8, wildcards, separators of DOS paths, control
// characters, a tag character. Each is a duplicate and goes; a hidden name
// stays, and so does a name that differs from a duplicate only by a byte.
TEST_F(HostileTest, NamesOfAnyBytesAreDuplicatesLikeAnyOther) {
  const std::vector<std::string> names = {"bad\xff", "\xc3(",       "st*r",
                                          "q?m",     "back\\slash", "a|b",
                                          "c:d",     "tab\tname",   "tag\xf3\xa0\x81\x87"};
  for (const std::string& name : names) {
    tree.Write("ref/" + name);
    tree.Write("del/" + name);
  }
  tree.Write("ref/.hidden");
  for (const char* name : {".hidden", "bad\xfe", "stXr", "q\xffm"}) {
    tree.Write(std::string("del/") + name);
  }
  EXPECT_EQ(RunChild(Spec({"ref", "del", "/Y"})).exit_code, 0) << Out();
  for (const std::string& name : names) EXPECT_FALSE(tree.Exists("del/" + name)) << name;
  EXPECT_EQ(tree.Names("del"),
            (std::set<std::string>{"KEEP", ".hidden", "bad\xfe", "stXr", "q\xffm"}));
  EXPECT_EQ(tree.Names("ref").size(), 4 + names.size());
}

// A directory is typed with the host's bytes, whatever characters they hold,
// and names the directory of exactly those bytes: not the one that the word
// would name without a character that an old code page lacks.
TEST_F(HostileTest, AWordOfAnyCharacterNamesItsOwnDirectory) {
  for (const std::string& word : {std::string("del\xe2\x82\xac"),
                                  std::string("del\xf3\xa0\x81\x87"), std::string("del\xff")}) {
    tree.MakeDir(word);
    tree.Write(word + "/A");
    tree.Write(word + "/KEEP2");
    EXPECT_EQ(RunChild(Spec({"ref", word, "/Y"})).exit_code, 0) << Out();
    EXPECT_EQ(tree.Names(word), std::set<std::string>{"KEEP2"}) << word;
    ExpectNothingDeleted();
  }
}

// The deletion directory is replaced by a link to the reference directory
// while a question waits: the deletions stay in the directory that was
// named and listed, and the reference files stay.
TEST_F(HostileTest, DirectorySwappedForALinkWhileAQuestionWaits) {
  PtySession session({"ref", "del"}, tree.root());
  ASSERT_TRUE(session.WaitForQuestion());
  ASSERT_EQ(rename(tree.Path("del").c_str(), tree.Path("old").c_str()), 0);
  tree.Link("ref", "del");
  session.Send("t\r");
  EXPECT_EQ(session.Wait(), 0) << session.output();
  EXPECT_EQ(tree.Names("ref"), (std::set<std::string>{"A", "B", "C"}));
  EXPECT_EQ(tree.Names("old"), (std::set<std::string>{"KEEP"}));
  EXPECT_TRUE(SameSettings(session.initial_settings(), session.Settings()));
}

}  // namespace
