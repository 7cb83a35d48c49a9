// Failures of the system calls of the real binary: a preloaded library of
// these tests counts the program's calls of openat, fstatat, statx, fstat,
// getdents64, unlinkat, flock, read and write in a first run, then makes
// each call in turn fail with each errno of its class. Every run must end
// through the fatal line with the text of the error that the errno maps to
// (exit code 1), or through the last-resort report (exit code 255), and must
// delete nothing once the failing call has been made.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/child_process.h"
#include "tests/temp_tree.h"
#include "tests/test_name.h"

namespace {

const char* const kCalls[] = {"openat",   "fstatat", "statx", "fstat", "getdents64",
                              "unlinkat", "flock",   "read",  "write"};

// The errnos tried at each call, with the DOS error numbers they may end in:
// the listing's mapping, the deletion's, or the console's.
const std::map<std::string, std::vector<std::string>>& ErrnosOfCall() {
  static const std::map<std::string, std::vector<std::string>> errnos = {
      {"openat",
       {"EIO", "EACCES", "ENOMEDIUM", "EMEDIUMTYPE", "ENXIO", "EBUSY", "EMFILE", "ENOENT"}},
      {"fstatat", {"EIO", "EACCES", "ENOMEDIUM", "EMEDIUMTYPE", "EROFS", "ENOENT"}},
      {"statx", {"EIO", "EACCES", "ENOMEDIUM", "EMEDIUMTYPE", "EROFS", "ENOENT"}},
      {"fstat", {"EIO", "ENOMEDIUM", "ENXIO"}},
      {"getdents64", {"EIO", "EACCES", "ENOMEDIUM", "EMEDIUMTYPE", "ENOENT"}},
      {"unlinkat", {"EIO", "EACCES", "EPERM", "EROFS", "EBUSY", "ETXTBSY", "ENOMEDIUM", "ENOENT"}},
      {"flock", {"EIO", "ENOLCK", "EWOULDBLOCK"}},
      {"read", {"EIO", "EBADF"}},
      {"write", {"EIO", "ENOSPC", "EPIPE", "EBADF"}},
  };
  return errnos;
}

int ListingNumber(const std::string& e) {
  if (e == "EACCES" || e == "EPERM" || e == "EROFS" || e == "EBUSY") return 70;
  if (e == "ENOMEDIUM") return 71;
  if (e == "EMEDIUMTYPE") return 72;
  if (e == "ENXIO" || e == "ENODEV") return 68;
  return 57;
}

int DeletionNumber(const std::string& e) {
  if (e == "EACCES" || e == "EPERM") return 75;
  if (e == "ETXTBSY" || e == "EROFS" || e == "EBUSY") return 70;
  if (e == "ENOMEDIUM") return 71;
  if (e == "EMEDIUMTYPE") return 72;
  if (e == "ENXIO" || e == "ENODEV") return 68;
  if (e == "EIO") return 57;
  return 53;
}

// The texts of the error numbers, in UTF-8 as the program writes them.
const std::map<int, std::string>& Texts() {
  static const std::map<int, std::string> texts = {
      {25, "Défaillance du périphérique"},
      {53, "Fichier introuvable"},
      {57, "Erreur d'E/S du périphérique"},
      {68, "Périphérique non disponible"},
      {70, "Accès refusé"},
      {71, "Disque non prêt"},
      {72, "Disque défectueux"},
      {75, "Erreur de chemin/d'accès au fichier"},
  };
  return texts;
}

std::set<int> ExpectedNumbers(const std::string& call, const std::string& e) {
  if (call == "write") return {25};
  if (call == "read") return {57};
  return {ListingNumber(e), DeletionNumber(e)};
}

// Errnos that can mean that an entry is absent, which the services may take
// as an answer rather than a failure; a unit that is absent, which naming
// the deletion directory may meet before its listing does; and a lock that
// another run holds, which ends the run with its message before anything.
bool MayBeAnAnswer(const std::string& e) {
  return e == "ENOENT" || e == "ENXIO" || e == "EWOULDBLOCK";
}

struct Scenario {
  const char* title;
  std::vector<std::string> arguments;
  std::string answers;  // empty: none, input from /dev/null
  std::set<std::string> left;
};

const Scenario kScenarios[] = {
    {"without asking", {"ref", "del", "/Y"}, "", {"X", "Y", "Z"}},
    {"redirected answers", {"ref", "del"}, "x\no\no,n\nn\ntout\n", {"X", "B", "Y", "Z"}},
};

const std::vector<std::string> kDuplicates = {"A", "B", "C", "D", "E"};

class FaultBinaryTest : public testing::TestWithParam<Scenario> {
 protected:
  struct Outcome {
    ChildEnd end;
    std::string out;
    std::string err;
    std::vector<std::string> log;
    std::set<std::string> left;
    size_t references = 0;
  };

  Outcome Go(const std::vector<std::pair<std::string, std::string>>& environment) {
    TempTree tree;
    tree.MakeDir("ref");
    tree.MakeDir("del");
    for (const std::string& name : kDuplicates) tree.Write("ref/" + name);
    for (const char* name : {"A", "X", "B", "Y", "C", "D", "Z", "E"}) {
      tree.Write(std::string("del/") + name);
    }
    ChildSpec spec;
    spec.binary = FAULT_BINARY;
    spec.arguments = GetParam().arguments;
    spec.directory = tree.root();
    spec.environment = environment;
    spec.environment.emplace_back("LD_PRELOAD", FAULT_PRELOAD);
    spec.environment.emplace_back("DUPEZAP_FAULT_LOG", tree.Path("fault.log"));
    spec.in = GetParam().answers.empty() ? ChildSpec::In::kNull : ChildSpec::In::kText;
    spec.input = GetParam().answers;
    spec.output_file = tree.Path("out");
    spec.error_file = tree.Path("err");
    Outcome outcome;
    outcome.end = RunChild(spec);
    outcome.out = ReadFile(tree.Path("out"));
    outcome.err = ReadFile(tree.Path("err"));
    outcome.log = Lines(ReadFile(tree.Path("fault.log")));
    outcome.left = tree.Names("del");
    outcome.references = tree.Names("ref").size();
    return outcome;
  }

  std::map<std::string, long> Count() {
    TempTree place;
    const std::string counts = place.Path("counts");
    const Outcome outcome = Go({{"DUPEZAP_FAULT_COUNTS", counts}});
    EXPECT_EQ(outcome.end.exit_code, 0) << outcome.out << outcome.err;
    // Which duplicate gets which answer goes by the directory's order.
    EXPECT_EQ(outcome.left.size(), GetParam().left.size());
    for (const char* name : {"X", "Y", "Z"}) EXPECT_TRUE(outcome.left.contains(name)) << name;
    std::map<std::string, long> result;
    std::istringstream in(ReadFile(counts));
    std::string name;
    long count;
    while (in >> name >> count) result[name] = count;
    return result;
  }

  // Checks what one run with a failure left and how it ended; counts it.
  void Check(const Outcome& outcome, const std::set<int>& numbers, bool may_be_answer,
             bool last_resort, bool output_failed, const std::string& what) {
    ++injected_;
    const std::vector<std::string> out = Lines(outcome.out);
    const std::string last = out.empty() ? "" : out.back();
    bool ended_right = false;
    if (outcome.end.exit_code == 1) {
      for (int number : numbers) {
        ended_right = ended_right || last == "ERREUR FATALE: " + Texts().at(number) + ".";
      }
    }
    if (last_resort && outcome.end.exit_code == 255) {
      for (int number : numbers) {
        ended_right =
            ended_right || (outcome.out + outcome.err).find(Texts().at(number) + " dans ligne ") !=
                               std::string::npos;
      }
    }
    // Deletions: each one logged, none after the failure, only duplicates.
    std::set<std::string> unlinked;
    bool after_fault = false;
    bool deleted_after_fault = false;
    bool fault_met = false;
    for (const std::string& line : outcome.log) {
      if (line.rfind("fault ", 0) == 0) after_fault = fault_met = true;
      if (line.rfind("unlink ", 0) == 0) {
        unlinked.insert(line.substr(7));
        deleted_after_fault = deleted_after_fault || after_fault;
      }
    }
    std::set<std::string> gone;
    for (const char* name : {"A", "X", "B", "Y", "C", "D", "Z", "E"}) {
      if (!outcome.left.contains(name)) gone.insert(name);
    }
    if (!ended_right && may_be_answer) {
      // An entry taken as absent is passed over, a reference directory
      // taken as absent is not found, a unit taken as absent while the
      // deletion directory is named is met again by its listing or not at
      // all: the run may then go on and end as its outcome gives.
      ended_right = outcome.end.exit_code == 0 || outcome.end.exit_code == 2;
      deleted_after_fault = false;
    }
    EXPECT_TRUE(fault_met) << what;
    EXPECT_TRUE(ended_right) << what << ": exit " << outcome.end.exit_code << " signal "
                             << outcome.end.signal << ", last line \"" << last << "\"\n"
                             << outcome.err;
    EXPECT_FALSE(deleted_after_fault) << what;
    EXPECT_EQ(gone, unlinked) << what;
    for (const std::string& name : gone) {
      EXPECT_TRUE(std::find(kDuplicates.begin(), kDuplicates.end(), name) != kDuplicates.end())
          << what << ": " << name;
    }
    EXPECT_EQ(outcome.references, kDuplicates.size()) << what;
    // Every path printed as deleted is gone. At most one is gone unprinted,
    // unless the output failed: the block of output held back then carried
    // the paths of the deletions since the last write.
    size_t printed = 0;
    for (const std::string& line : out) {
      if (line.rfind("DEL\\", 0) == 0 && line.find(' ') == std::string::npos) {
        ++printed;
        EXPECT_TRUE(gone.contains(line.substr(4))) << what << ": " << line;
      }
    }
    if (GetParam().answers.empty() && !output_failed) {
      EXPECT_LE(gone.size(), printed + 1) << what;
    }
    if (ended_right && fault_met && !deleted_after_fault && gone == unlinked) ++survived_;
  }

  void TearDown() override {
    std::cout << "[figures] binary, " << GetParam().title << ": failure points injected "
              << injected_ << ", survived " << survived_ << "\n";
  }

  int injected_ = 0;
  int survived_ = 0;
};

TEST_P(FaultBinaryTest, EachFailingCallEndsThroughTheFatalLineAndDeletesNothingAfter) {
  const std::map<std::string, long> counts = Count();
  ASSERT_FALSE(counts.empty()) << "the preloaded library counted nothing";
  for (const char* call : kCalls) {
    const long calls = counts.count(call) ? counts.at(call) : 0;
    for (long k = 1; k <= calls; ++k) {
      for (const std::string& e : ErrnosOfCall().at(call)) {
        const Outcome outcome = Go({{"DUPEZAP_FAULT_CALL", call},
                                    {"DUPEZAP_FAULT_AT", std::to_string(k)},
                                    {"DUPEZAP_FAULT_ERRNO", e}});
        Check(outcome, ExpectedNumbers(call, e), MayBeAnAnswer(e), false,
              std::string(call) == "write", std::string(call) + " #" + std::to_string(k) + " " + e);
      }
    }
  }
}

// A status that a signal cuts short, as one on a network file system can be
// while it waits for its server, is asked again: the run ends as one that
// met no signal.
TEST_P(FaultBinaryTest, AStatusCutShortByASignalIsAskedAgain) {
  const std::map<std::string, long> counts = Count();
  const Outcome plain = Go({});
  for (const char* call : {"fstatat", "statx", "fstat"}) {
    const long calls = counts.count(call) ? counts.at(call) : 0;
    for (long k = 1; k <= calls; ++k) {
      const Outcome outcome = Go({{"DUPEZAP_FAULT_CALL", call},
                                  {"DUPEZAP_FAULT_AT", std::to_string(k)},
                                  {"DUPEZAP_FAULT_ERRNO", "EINTR"}});
      const std::string what = std::string(call) + " #" + std::to_string(k);
      EXPECT_EQ(outcome.end.exit_code, plain.end.exit_code) << what;
      EXPECT_EQ(outcome.out, plain.out) << what;
      EXPECT_EQ(outcome.left, plain.left) << what;
    }
  }
}

// An output that keeps failing from some line on, as a closed pipe or a full
// disk does: the fatal line cannot be written either, and the last-resort
// report goes to the error stream.
TEST_P(FaultBinaryTest, OutputThatKeepsFailingEndsWithTheLastResortReport) {
  const std::map<std::string, long> counts = Count();
  for (long k = 1; k <= counts.at("write"); ++k) {
    for (const std::string e : {"EPIPE", "ENOSPC", "EIO"}) {
      const Outcome outcome = Go({{"DUPEZAP_FAULT_CALL", "write"},
                                  {"DUPEZAP_FAULT_AT", std::to_string(k)},
                                  {"DUPEZAP_FAULT_ERRNO", e},
                                  {"DUPEZAP_FAULT_STICKY", "1"},
                                  {"DUPEZAP_FAULT_FD", "1"}});
      EXPECT_EQ(outcome.end.exit_code, 255) << k << " " << e;
      EXPECT_NE(outcome.err.find("Défaillance du périphérique dans ligne Pas de numéro"),
                std::string::npos)
          << k << " " << e << ": " << outcome.err;
      Check(outcome, {25}, false, true, true, "write from #" + std::to_string(k) + " on, " + e);
    }
  }
}

// Output to a file goes out in blocks of a few thousand bytes, not a write
// per deleted path, and is complete at the end of the run.
TEST(RedirectedOutput, IsWrittenInBlocks) {
  TempTree tree;
  tree.MakeDir("ref");
  tree.MakeDir("del");
  const int duplicates = 3000;
  for (int i = 0; i < duplicates; ++i) {
    tree.Write("ref/D" + std::to_string(i));
    tree.Write("del/D" + std::to_string(i));
  }
  tree.Write("del/KEEP");
  ChildSpec spec;
  spec.binary = FAULT_BINARY;
  spec.arguments = {"ref", "del", "/Y"};
  spec.directory = tree.root();
  spec.environment = {{"LD_PRELOAD", FAULT_PRELOAD},
                      {"DUPEZAP_FAULT_COUNTS", tree.Path("counts")},
                      {"DUPEZAP_FAULT_FD", "1"}};
  spec.output_file = tree.Path("out");
  const ChildEnd end = RunChild(spec);
  const std::string out = ReadFile(tree.Path("out"));
  EXPECT_EQ(end.exit_code, 0) << out;
  std::map<std::string, long> counts;
  std::istringstream in(ReadFile(tree.Path("counts")));
  std::string name;
  long count;
  while (in >> name >> count) counts[name] = count;
  EXPECT_LE(counts["write"], static_cast<long>(out.size() / 4096 + 2)) << out.size();
  const std::vector<std::string> lines = Lines(out);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.rfind("DEL\\D", 0) == 0; }),
            duplicates);
  EXPECT_TRUE(lines.back().ends_with(" 3000 fichier(s) effacé(s).")) << lines.back();
  EXPECT_EQ(tree.Names("del"), std::set<std::string>{"KEEP"});
}

// dupezap ref del /Y --trash in `tree`, its trash under data/ and its output
// in out, on a file system that refuses every renameat2 with EINVAL (as NFS
// does RENAME_NOREPLACE), with the preload's `more` settings.
ChildEnd RunTrashingWithoutRenameNoReplace(const TempTree& tree, const Environment& more) {
  ChildSpec spec;
  spec.binary = FAULT_BINARY;
  spec.arguments = {"ref", "del", "/Y", "--trash"};
  spec.directory = tree.root();
  spec.environment = {{"LD_PRELOAD", FAULT_PRELOAD},       {"DUPEZAP_FAULT_CALL", "renameat2"},
                      {"DUPEZAP_FAULT_AT", "1"},           {"DUPEZAP_FAULT_STICKY", "1"},
                      {"DUPEZAP_FAULT_ERRNO", "22"},  // EINVAL
                      {"XDG_DATA_HOME", tree.Path("data")}};
  spec.environment.insert(spec.environment.end(), more.begin(), more.end());
  spec.output_file = tree.Path("out");
  return RunChild(spec);
}

// Where a file system refuses renameat2 with RENAME_NOREPLACE (EINVAL, as
// NFS does), the trash moves each file by a hard link under its new name and
// the removal of the old one: the same file (same inode), never a copy, and
// a name taken in the trash's files/ is passed over as with the rename.
TEST(TrashFallbackTest, WithoutRenameWithoutReplacingAHardLinkMovesTheVeryFile) {
  TempTree tree;
  tree.MakeDir("ref");
  tree.MakeDir("del");
  tree.MakeDir("data");
  tree.MakeDir("data/Trash");
  tree.MakeDir("data/Trash/files");
  tree.Write("data/Trash/files/b", "left there without its info file");
  std::map<std::string, ino_t> inodes;
  for (const char* name : {"a", "b", "c"}) {
    tree.Write(std::string("ref/") + name);
    tree.Write(std::string("del/") + name, name);
    struct stat status;
    ASSERT_EQ(stat(tree.Path(std::string("del/") + name).c_str(), &status), 0);
    inodes[name] = status.st_ino;
  }
  const ChildEnd end =
      RunTrashingWithoutRenameNoReplace(tree, {{"DUPEZAP_FAULT_COUNTS", tree.Path("counts")}});
  const std::string out = ReadFile(tree.Path("out"));
  EXPECT_EQ(end.exit_code, 0) << out;
  EXPECT_TRUE(out.ends_with("       3 fichier(s) mis à la corbeille.\n")) << out;
  EXPECT_TRUE(tree.Names("del").empty());
  EXPECT_EQ(tree.Names("data/Trash/files"), (std::set<std::string>{"a", "b", "b.2", "c"}));
  EXPECT_EQ(tree.Names("data/Trash/info"),
            (std::set<std::string>{"a.trashinfo", "b.2.trashinfo", "c.trashinfo"}));
  for (const auto& [name, inode] : inodes) {
    const std::string in_trash = std::string("data/Trash/files/") + (name == "b" ? "b.2" : name);
    struct stat status;
    ASSERT_EQ(stat(tree.Path(in_trash).c_str(), &status), 0) << in_trash;
    EXPECT_EQ(status.st_ino, inode) << name;
    EXPECT_EQ(status.st_nlink, 1u) << name;
    EXPECT_EQ(ReadFile(tree.Path(in_trash)), name);
  }
  EXPECT_NE(ReadFile(tree.Path("counts")).find("linkat 4\n"), std::string::npos)
      << ReadFile(tree.Path("counts"));
}

// Between the link and the removal of the old name, another program puts
// another file under that name: that file stays where it is, untouched,
// and the one linked is in the trash with its info file, as if it had been
// renamed just before the other took its name.
TEST(TrashFallbackTest, AFileSwappedInBetweenTheLinkAndTheRemovalStays) {
  TempTree tree;
  tree.MakeDir("ref");
  tree.MakeDir("del");
  tree.MakeDir("data");
  tree.Write("ref/a");
  tree.Write("del/a", "checked");
  tree.Write("other", "swapped in");
  const ChildEnd end = RunTrashingWithoutRenameNoReplace(
      tree, {{"DUPEZAP_FAULT_SWAP", tree.Path("other")}, {"DUPEZAP_FAULT_LOG", tree.Path("log")}});
  const std::string out = ReadFile(tree.Path("out"));
  ASSERT_NE(ReadFile(tree.Path("log")).find("swap a\n"), std::string::npos)
      << ReadFile(tree.Path("log"));
  EXPECT_EQ(end.exit_code, 0) << out;
  EXPECT_TRUE(out.ends_with("       1 fichier(s) mis à la corbeille.\n")) << out;
  EXPECT_EQ(ReadFile(tree.Path("del/a")), "swapped in");
  EXPECT_FALSE(tree.Exists("other"));
  EXPECT_EQ(ReadFile(tree.Path("data/Trash/files/a")), "checked");
  EXPECT_TRUE(tree.Exists("data/Trash/info/a.trashinfo"));
}

// A --recursive run whose opening of the deletion tree's subdirectory fails
// (the one call that refuses another mount and any link on the way): after
// the files above it are settled, a failing device ends the run through the
// fatal line, a refusal or another mount is a line of its own and the walk
// goes on, a link or an entry gone is passed over. Either way the files in
// the subdirectory stay.
TEST(TreeFaultBinaryTest, AFailingOpenOfASubdirectoryEndsTheRunOrPassesItOver) {
  struct Case {
    const char* e;
    const char* line;  // after the deleted files; empty: none
    const char* end;   // the last line
    int exit_code;
  };
  const Case cases[] = {
      {"EIO", "", "ERREUR FATALE: Erreur d'E/S du périphérique.", 1},
      {"ENOMEDIUM", "", "ERREUR FATALE: Disque non prêt.", 1},
      {"EACCES", "DEL\\sub\\ [ILLISIBLE]", "       2 fichier(s) effacé(s).", 1},
      {"EXDEV", "DEL\\sub\\ [MONTAGE]", "       2 fichier(s) effacé(s).", 0},
      {"ELOOP", "", "       2 fichier(s) effacé(s).", 0},
      {"ENOENT", "", "       2 fichier(s) effacé(s).", 0},
  };
  for (const Case& c : cases) {
    TempTree tree;
    for (const char* directory : {"ref", "ref/sub", "del", "del/sub"}) tree.MakeDir(directory);
    for (const char* name : {"a", "c", "sub/b"}) {
      tree.Write(std::string("ref/") + name);
      tree.Write(std::string("del/") + name);
    }
    tree.Write("del/sub/k");
    ChildSpec spec;
    spec.binary = FAULT_BINARY;
    spec.arguments = {"--recursive", "ref", "del", "/Y"};
    spec.directory = tree.root();
    spec.environment = {{"LD_PRELOAD", FAULT_PRELOAD},
                        {"DUPEZAP_FAULT_CALL", "openat2"},
                        {"DUPEZAP_FAULT_AT", "1"},
                        {"DUPEZAP_FAULT_ERRNO", c.e},
                        {"DUPEZAP_FAULT_LOG", tree.Path("log")}};
    spec.output_file = tree.Path("out");
    const ChildEnd end = RunChild(spec);
    const std::string out = ReadFile(tree.Path("out"));
    EXPECT_NE(ReadFile(tree.Path("log")).find("fault openat2 1\n"), std::string::npos) << c.e;
    std::vector<std::string> lines = Lines(out);
    ASSERT_GE(lines.size(), 5u) << c.e << "\n" << out;
    // The two files above come in the directory's order.
    EXPECT_EQ(std::set<std::string>(lines.begin() + 2, lines.begin() + 4),
              (std::set<std::string>{"DEL\\a", "DEL\\c"}))
        << c.e << "\n"
        << out;
    std::vector<std::string> rest(lines.begin() + 4, lines.end());
    std::vector<std::string> expected;
    if (*c.line != '\0') expected.push_back(c.line);
    expected.push_back(c.end);
    EXPECT_EQ(rest, expected) << c.e << "\n" << out;
    EXPECT_EQ(end.exit_code, c.exit_code) << c.e << "\n" << out;
    EXPECT_EQ(tree.Names("del"), (std::set<std::string>{"sub"})) << c.e;
    EXPECT_EQ(tree.Names("del/sub"), (std::set<std::string>{"b", "k"})) << c.e;
  }
}

// A run with --trash whose system calls fail in turn (the trash's own
// included: the info file's opening and writing, the rename, the removal
// of an info file whose rename failed): it ends through the fatal line (or,
// for an absent entry, goes on), never deletes a duplicate for good, and
// leaves the trash with whole entries only, each file gone from the
// deletion directory in it with its bytes.
TEST(TrashFaultBinaryTest, EachFailingCallLeavesOnlyWholeEntriesAndDeletesNothing) {
  const char* const calls[] = {"openat", "fstatat",  "fstat",    "getdents64",
                               "write",  "unlinkat", "renameat2"};
  const char* const errnos[] = {"EIO", "EACCES", "ENOSPC", "EROFS", "ENOENT"};
  // An entry taken as absent (ENOENT) may also leave the reference not found
  // (exit code 2), as in a run without --trash.
  const auto go = [](const Environment& faults, std::map<std::string, long>* counts,
                     bool absent = false) {
    TempTree tree;
    tree.MakeDir("ref");
    tree.MakeDir("del");
    tree.MakeDir("data");
    for (const std::string& name : kDuplicates) tree.Write("ref/" + name);
    for (const char* name : {"A", "X", "B", "Y", "C", "D", "Z", "E"}) {
      tree.Write(std::string("del/") + name, std::string("bytes of ") + name);
    }
    ChildSpec spec;
    spec.binary = FAULT_BINARY;
    spec.arguments = {"ref", "del", "/Y", "--trash"};
    spec.directory = tree.root();
    spec.environment = faults;
    spec.environment.emplace_back("LD_PRELOAD", FAULT_PRELOAD);
    spec.environment.emplace_back("DUPEZAP_FAULT_LOG", tree.Path("fault.log"));
    spec.environment.emplace_back("DUPEZAP_FAULT_COUNTS", tree.Path("counts"));
    spec.environment.emplace_back("XDG_DATA_HOME", tree.Path("data"));
    spec.output_file = tree.Path("out");
    const ChildEnd end = RunChild(spec);
    const std::vector<std::string> out = Lines(ReadFile(tree.Path("out")));
    const std::string last = out.empty() ? "" : out.back();
    std::string wrong;
    if (end.exit_code != 0 && !(end.exit_code == 1 && last.starts_with("ERREUR FATALE: ")) &&
        !(absent && end.exit_code == 2)) {
      wrong += "ended with " + std::to_string(end.exit_code) + ", last line \"" + last + "\"; ";
    }
    for (const std::string& line : Lines(ReadFile(tree.Path("fault.log")))) {
      if (line.starts_with("unlink ") && !line.ends_with(".trashinfo")) {
        wrong += "deleted for good: " + line + "; ";
      }
    }
    std::set<std::string> files;
    std::set<std::string> infos;
    if (tree.Exists("data/Trash/files")) files = tree.Names("data/Trash/files");
    if (tree.Exists("data/Trash/info")) {
      for (const std::string& info : tree.Names("data/Trash/info")) {
        infos.insert(info.substr(0, info.size() - std::string(".trashinfo").size()));
      }
    }
    if (files != infos) wrong += "entries not whole; ";
    const std::set<std::string> left = tree.Names("del");
    for (const char* name : {"A", "X", "B", "Y", "C", "D", "Z", "E"}) {
      if (left.contains(name)) continue;
      if (ReadFile(tree.Path(std::string("data/Trash/files/") + name)) !=
          std::string("bytes of ") + name) {
        wrong += std::string(name) + " went, not into the trash; ";
      }
    }
    if (tree.Names("ref").size() != kDuplicates.size()) wrong += "the reference changed; ";
    if (counts != nullptr) {
      std::istringstream in(ReadFile(tree.Path("counts")));
      std::string call;
      long count;
      while (in >> call >> count) (*counts)[call] = count;
    }
    return wrong;
  };
  std::map<std::string, long> counts;
  ASSERT_EQ(go({}, &counts), "");
  ASSERT_GT(counts["renameat2"], 0);
  int injected = 0;
  int survived = 0;
  for (const char* call : calls) {
    for (long k = 1; k <= counts[call]; ++k) {
      for (const char* e : errnos) {
        const std::string wrong = go({{"DUPEZAP_FAULT_CALL", call},
                                      {"DUPEZAP_FAULT_AT", std::to_string(k)},
                                      {"DUPEZAP_FAULT_ERRNO", e}},
                                     nullptr, std::string(e) == "ENOENT");
        ++injected;
        EXPECT_EQ(wrong, "") << call << " #" << k << " " << e;
        if (wrong.empty()) ++survived;
      }
    }
  }
  std::cout << "[figures] binary, into the trash: failure points injected " << injected
            << ", survived " << survived << "\n";
}

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.title; }

INSTANTIATE_TEST_SUITE_P(Scenarios, FaultBinaryTest, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                           return TestNameOf(info.param.title);
                         });

}  // namespace
