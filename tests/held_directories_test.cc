// Through the real binary, on real directories, what a run holds from its
// checks to its end: a rename racing the checks, two runs at once, another
// run's lock, and duplicates or reference copies that change while the run
// waits for an answer.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/child_process.h"
#include "tests/foreign_lock.h"
#include "tests/pty_session.h"
#include "tests/temp_tree.h"

namespace {

const char kLockMessage[] = "Erreur: un autre DupeZap travaille déjà dans ces répertoires.";

std::vector<std::string> Numbered(const std::string& stem, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(stem + std::to_string(i));
  return names;
}

// Which of the names the question on the screen asks about; empty when none.
std::string AskedAbout(const PtySession& session, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (session.output().find("DEL\\" + name + " (Oui") != std::string::npos) return name;
  }
  return "";
}

class HeldDirectoriesTest : public testing::Test {
 protected:
  void Fill(const std::string& directory, const std::vector<std::string>& names) const {
    tree.MakeDir(directory);
    for (const std::string& name : names) tree.Write(directory + "/" + name);
  }
  ChildSpec Spec(std::vector<std::string> arguments, const std::string& out) const {
    ChildSpec spec;
    spec.binary = DupezapPath();
    spec.arguments = std::move(arguments);
    spec.directory = tree.root();
    spec.output_file = tree.Path(out);
    return spec;
  }

  BinaryOptions InTree() const {
    BinaryOptions options;
    options.directory = tree.root();
    return options;
  }

  TempTree tree;
};

// Another program renames the reference directory into the deletion
// directory's place and back, as fast as it can, while runs start: whatever
// moment each run resolves its directories at, no reference file goes.
TEST_F(HeldDirectoriesTest, ARenameLoopRacingTheChecksNeverCostsAReferenceFile) {
  const std::vector<std::string> names = Numbered("r", 20);
  Fill("ref", names);
  tree.MakeDir("del");
  const std::string ref = tree.Path("ref");
  const std::string del = tree.Path("del");
  const std::string away = tree.Path("del.away");
  std::atomic<bool> stop = false;
  std::thread racer([&] {
    while (!stop) {
      std::rename(del.c_str(), away.c_str());
      std::rename(ref.c_str(), del.c_str());
      std::this_thread::yield();
      std::rename(del.c_str(), ref.c_str());
      std::rename(away.c_str(), del.c_str());
    }
  });
  // At least 50 runs, and up to 400 while the time allows.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
  int runs = 0;
  for (; runs < 50 || (runs < 400 && std::chrono::steady_clock::now() < until); ++runs) {
    const ChildEnd end = RunChild(Spec({"ref", "del", "/Y"}, "out"));
    EXPECT_TRUE(end.exit_code == 0 || end.exit_code == 2)
        << end.exit_code << ReadFile(tree.Path("out"));
  }
  stop = true;
  racer.join();
  EXPECT_EQ(tree.Names("ref"), std::set<std::string>(names.begin(), names.end()));
  EXPECT_TRUE(tree.Names("del").empty());
}

// Two runs in opposite directions at once: each locks its reference shared
// and its deletion directory exclusive, so that at most one goes on and every
// common name keeps a copy.
TEST_F(HeldDirectoriesTest, TwentyPairsOfOppositeRunsLoseNothing) {
  const std::vector<std::string> common = Numbered("c", 40);
  for (int round = 0; round < 20; ++round) {
    std::filesystem::remove_all(tree.Path("a"));
    std::filesystem::remove_all(tree.Path("b"));
    Fill("a", common);
    Fill("b", common);
    Child forward(Spec({"a", "b", "/Y"}, "out-ab"));
    Child backward(Spec({"b", "a", "/Y"}, "out-ba"));
    const int codes[] = {forward.Wait().exit_code, backward.Wait().exit_code};
    for (const std::string& name : common) {
      EXPECT_TRUE(tree.Exists("a/" + name) || tree.Exists("b/" + name)) << round << " " << name;
    }
    // A run that starts once the other has emptied its reference finds
    // nothing to refer to.
    for (int i = 0; i < 2; ++i) {
      const std::string out = ReadFile(tree.Path(i == 0 ? "out-ab" : "out-ba"));
      const bool refused = out == std::string(kLockMessage) + "\n" ||
                           out.starts_with("Erreur: chemin introuvable - ");
      EXPECT_TRUE(codes[i] == 0 || (codes[i] == 2 && refused))
          << round << ": " << codes[i] << " " << out;
    }
  }
}

// The message stands alone, before any banner, and nothing is deleted; a
// shared lock on the reference directory is no obstacle.
TEST_F(HeldDirectoriesTest, AnotherRunsLockEndsTheRunBeforeTheBanner) {
  Fill("ref", {"a", "b"});
  Fill("del", {"a", "b", "c"});
  const std::pair<std::string, int> locks[] = {
      {"del", LOCK_EX}, {"del", LOCK_SH}, {"ref", LOCK_EX}};
  for (const auto& [directory, operation] : locks) {
    ForeignLock lock(tree.Path(directory), operation);
    ASSERT_TRUE(lock.held()) << directory;
    const BinaryRun run = RunDupezap({"ref", "del", "/Y"}, InTree());
    EXPECT_EQ(run.exit_code, 2) << directory;
    EXPECT_EQ(run.out, std::string(kLockMessage) + "\n") << directory;
    EXPECT_EQ(tree.Names("del"), (std::set<std::string>{"a", "b", "c"})) << directory;
  }
  ForeignLock reader(tree.Path("ref"), LOCK_SH);
  ASSERT_TRUE(reader.held());
  const BinaryRun run = RunDupezap({"ref", "del", "/Y"}, InTree());
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(tree.Names("del"), std::set<std::string>{"c"});
}

// The locks stand from the checks to the end of the run, not only while the
// directories are checked: while a run waits at its first question, a run
// that would delete in its deletion directory, one that would take it for
// its reference, and one that would only list it are all refused; once the
// first run ended, the directories are free again.
TEST_F(HeldDirectoriesTest, LocksStandWhileTheRunWaitsAtAQuestion) {
  Fill("ref", {"a", "b"});
  Fill("del", {"a", "b", "c"});
  PtySession session({"ref", "del"}, tree.root());
  ASSERT_TRUE(session.WaitForQuestion(1)) << session.output();
  const std::vector<std::string> refused[] = {
      {"ref", "del", "/Y"}, {"del", "ref", "/Y"}, {"ref", "del", "/L"}};
  for (const std::vector<std::string>& arguments : refused) {
    const BinaryRun run = RunDupezap(arguments, InTree());
    EXPECT_EQ(run.exit_code, 2) << arguments[0] << " " << arguments[2];
    EXPECT_EQ(run.out, std::string(kLockMessage) + "\n") << arguments[0] << " " << arguments[2];
  }
  EXPECT_EQ(tree.Names("ref"), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(tree.Names("del"), (std::set<std::string>{"a", "b", "c"}));
  session.Send("n\r");
  ASSERT_TRUE(session.WaitForQuestion(2)) << session.output();
  session.Send("n\r");
  EXPECT_EQ(session.Wait(), 0) << session.output();
  const BinaryRun after = RunDupezap({"ref", "del", "/Y"}, InTree());
  EXPECT_EQ(after.exit_code, 0) << after.out;
  EXPECT_EQ(tree.Names("del"), std::set<std::string>{"c"});
}

// While the first question waits: its reference copy goes, the second
// duplicate is replaced by a link to its reference copy and the third by a
// directory. The first answered "o" is kept, the others are not asked about,
// and nothing else is touched.
TEST_F(HeldDirectoriesTest, DuplicatesChangedDuringAQuestionAreKept) {
  const std::vector<std::string> names = {"p", "q", "r"};
  Fill("ref", names);
  Fill("del", names);
  PtySession session({"ref", "del"}, tree.root());
  ASSERT_TRUE(session.WaitForQuestion(1)) << session.output();
  const std::string first = AskedAbout(session, names);
  ASSERT_FALSE(first.empty()) << session.output();
  std::vector<std::string> others;
  for (const std::string& name : names) {
    if (name != first) others.push_back(name);
  }
  std::filesystem::remove(tree.Path("ref/" + first));
  std::filesystem::remove(tree.Path("del/" + others[0]));
  tree.Link(tree.Path("ref/" + others[0]), "del/" + others[0]);
  std::filesystem::remove(tree.Path("del/" + others[1]));
  tree.MakeDir("del/" + others[1]);
  session.Send("o\r");
  EXPECT_EQ(session.Wait(), 0) << session.output();
  EXPECT_EQ(Occurrences(session.output(), "(Oui/Non/Tout) ?"), 1) << session.output();
  EXPECT_NE(session.output().find("Ancun doublon"), std::string::npos) << session.output();
  EXPECT_TRUE(tree.Exists("del/" + first));
  EXPECT_TRUE(std::filesystem::is_symlink(tree.Path("del/" + others[0])));
  EXPECT_TRUE(std::filesystem::is_directory(tree.Path("del/" + others[1])));
  EXPECT_EQ(tree.Names("ref"), (std::set<std::string>{others[0], others[1]}));
}

// A reference copy that goes while its duplicate waits for its turn (behind
// the first question, answered "t" once it is removed) keeps that duplicate;
// the others go.
TEST_F(HeldDirectoriesTest, AReferenceCopyRemovedDuringAPromptRunKeepsItsDuplicate) {
  const std::vector<std::string> names = {"p", "q", "r"};
  Fill("ref", names);
  Fill("del", names);
  PtySession session({"ref", "del"}, tree.root());
  ASSERT_TRUE(session.WaitForQuestion(1)) << session.output();
  const std::string first = AskedAbout(session, names);
  ASSERT_FALSE(first.empty()) << session.output();
  const std::string victim = first == "p" ? "q" : "p";
  std::filesystem::remove(tree.Path("ref/" + victim));
  session.Send("t\r");
  EXPECT_EQ(session.Wait(), 0) << session.output();
  EXPECT_NE(session.output().find("2 fichier(s) effac"), std::string::npos) << session.output();
  EXPECT_EQ(tree.Names("del"), std::set<std::string>{victim});
}

}  // namespace
