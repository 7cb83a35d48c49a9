// Runs with --same-content through the real binary on real directories: a
// duplicate is one only when its bytes are those of its reference copy, the
// same for /L, /Y and the questions; files that differ are kept and counted,
// files that cannot be read are kept, shown and counted, and a file changed
// while its question waits is kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/ordinary_user.h"
#include "tests/pty_session.h"
#include "tests/temp_tree.h"

namespace {

const std::string kBanner =
    "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n\n";

// Bytes that differ from one place to the next, `size` of them.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
  return bytes;
}

std::string WithLastByteChanged(std::string bytes) {
  bytes.back() = static_cast<char>(bytes.back() ^ 1);
  return bytes;
}

// One name in both directories, as a case sets it up.
struct PairCase {
  const char* name;
  void (*make)(const TempTree& tree, const std::string& name);
  bool duplicate;  // listed by /L, deleted by /Y
  bool differs;    // counted as kept for its contents
};

void Same(const TempTree& tree, const std::string& name, const std::string& bytes) {
  tree.Write("ref/" + name, bytes);
  tree.Write("del/" + name, bytes);
}

const PairCase kPairs[] = {
    {"other_size",
     [](const TempTree& t, const std::string& n) {
       t.Write("ref/" + n, "abc");
       t.Write("del/" + n, "abcd");
     },
     false, true},
    {"shorter_copy",
     [](const TempTree& t, const std::string& n) {
       t.Write("ref/" + n, "");
       t.Write("del/" + n, "x");
     },
     false, true},
    {"first_byte",
     [](const TempTree& t, const std::string& n) {
       t.Write("ref/" + n, "xbc");
       t.Write("del/" + n, "abc");
     },
     false, true},
    // Past the first buffer: the difference stands in the last byte of a
    // file that takes three reads.
    {"last_byte",
     [](const TempTree& t, const std::string& n) {
       t.Write("ref/" + n, Pattern(600 * 1024 + 7));
       t.Write("del/" + n, WithLastByteChanged(Pattern(600 * 1024 + 7)));
     },
     false, true},
    {"small_same", [](const TempTree& t, const std::string& n) { Same(t, n, "contents\n"); }, true,
     false},
    {"large_same",
     [](const TempTree& t, const std::string& n) { Same(t, n, Pattern(1024 * 1024 + 13)); }, true,
     false},
    {"empty", [](const TempTree& t, const std::string& n) { Same(t, n, ""); }, true, false},
    // A second name of the reference copy (a hard link) holds its bytes
    // without a read; removing it leaves the copy.
    {"hard_link",
     [](const TempTree& t, const std::string& n) {
       t.Write("ref/" + n, "linked");
       std::filesystem::create_hard_link(t.Path("ref/" + n), t.Path("del/" + n));
     },
     true, false},
    // The reference listing holds ordinary files only.
    {"reference_link",
     [](const TempTree& t, const std::string& n) {
       t.Write("ref/target_of_" + n, "linked");
       t.Link("target_of_" + n, "ref/" + n);
       t.Write("del/" + n, "linked");
     },
     false, false},
    {"reference_directory",
     [](const TempTree& t, const std::string& n) {
       t.MakeDir("ref/" + n);
       t.Write("del/" + n, "");
     },
     false, false},
};

// Every case in one tree, under its own name.
void MakePairs(const TempTree& tree) {
  tree.MakeDir("ref");
  tree.MakeDir("del");
  for (const PairCase& pair : kPairs) pair.make(tree, pair.name);
}

std::set<std::string> Shown(const std::string& output) {
  std::set<std::string> paths;
  for (const std::string& line : Lines(output)) {
    if (line.starts_with("DEL\\")) paths.insert(line.substr(4));
  }
  return paths;
}

TEST(SameContent, ListAndDeleteAgreeOnWhatIsADuplicate) {
  std::set<std::string> duplicates;
  std::set<std::string> kept;
  int differ = 0;
  for (const PairCase& pair : kPairs) {
    (pair.duplicate ? duplicates : kept).insert(pair.name);
    differ += pair.differs ? 1 : 0;
  }
  const std::string kept_line =
      "       " + std::to_string(differ) + " fichier(s) gardé(s) : contenu différent.";
  TempTree tree;
  MakePairs(tree);
  BinaryRun list = RunDupezap({"--same-content", "ref", "del", "/L"}, {.directory = tree.root()});
  EXPECT_EQ(list.exit_code, 0) << list.out;
  EXPECT_EQ(Shown(list.out), duplicates) << list.out;
  std::vector<std::string> lines = Lines(list.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2],
            "       " + std::to_string(duplicates.size()) + " doublon(s) trouvé(s).");
  EXPECT_EQ(lines.back(), kept_line);

  BinaryRun yes = RunDupezap({"ref", "del", "/Y", "--same-content"}, {.directory = tree.root()});
  EXPECT_EQ(yes.exit_code, 0) << yes.out;
  EXPECT_EQ(Shown(yes.out), duplicates) << yes.out;
  // In listing order, the same paths as the list.
  std::vector<std::string> listed;
  std::vector<std::string> deleted;
  for (const std::string& line : Lines(list.out)) {
    if (line.starts_with("DEL\\")) listed.push_back(line);
  }
  for (const std::string& line : Lines(yes.out)) {
    if (line.starts_with("DEL\\")) deleted.push_back(line);
  }
  EXPECT_EQ(listed, deleted);
  lines = Lines(yes.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2],
            "       " + std::to_string(duplicates.size()) + " fichier(s) effacé(s).");
  EXPECT_EQ(lines.back(), kept_line);
  for (const std::string& name : duplicates) EXPECT_FALSE(tree.Exists("del/" + name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(tree.Exists("del/" + name)) << name;
  for (const PairCase& pair : kPairs) EXPECT_TRUE(tree.Exists(std::string("ref/") + pair.name));
}

// Asked about only the duplicates whose bytes agree; answered o each time.
TEST(SameContent, QuestionsAreAskedOnlyAboutIdenticalFiles) {
  TempTree tree;
  tree.MakeDir("ref");
  tree.MakeDir("del");
  Same(tree, "a", "same");
  tree.Write("ref/b", "abcd");
  tree.Write("del/b", "abce");
  BinaryRun run = RunDupezap({"ref", "--same-content", "del"},
                             {.directory = tree.root(), .input = "o\no\no\n"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, kBanner +
                         "Effacer DEL\\a (Oui/Non/Tout) ?\no\n"
                         "       1 fichier(s) effacé(s).\n"
                         "       1 fichier(s) gardé(s) : contenu différent.\n");
  EXPECT_EQ(tree.Names("del"), std::set<std::string>{"b"});
}

// Without the option names alone decide, as before; with it a run that
// finds only different files says so after the line that nothing was
// deleted.
TEST(SameContent, NamesAloneDecideWithoutTheOption) {
  TempTree tree;
  tree.MakeDir("ref");
  tree.MakeDir("del");
  tree.Write("ref/b", "abcd");
  tree.Write("del/b", "abce");
  BinaryRun with = RunDupezap({"ref", "del", "/Y", "--same-content"}, {.directory = tree.root()});
  EXPECT_EQ(with.exit_code, 0);
  EXPECT_EQ(with.out, kBanner +
                          "       Ancun doublon trouvé de REF\\*.* dans DEL\\*.*\n"
                          "       1 fichier(s) gardé(s) : contenu différent.\n");
  EXPECT_TRUE(tree.Exists("del/b"));
  BinaryRun without = RunDupezap({"ref", "del", "/Y"}, {.directory = tree.root()});
  EXPECT_EQ(without.out, kBanner + "DEL\\b\n       1 fichier(s) effacé(s).\n");
  EXPECT_FALSE(tree.Exists("del/b"));
}

// The option before, between and after the words, and after "--" no
// option at all.
TEST(SameContent, TheOptionStandsAnywhere) {
  const std::vector<std::vector<std::string>> command_lines = {
      {"--same-content", "ref", "del", "/Y"},
      {"ref", "--same-content", "del", "/Y"},
      {"ref", "del", "--same-content", "/Y"},
      {"ref", "del", "/Y", "--same-content"},
      {"--same-content", "--", "ref", "del", "/Y"}};
  for (const auto& arguments : command_lines) {
    TempTree tree;
    tree.MakeDir("ref");
    tree.MakeDir("del");
    Same(tree, "a", "same");
    tree.Write("ref/b", "abcd");
    tree.Write("del/b", "abce");
    BinaryRun run = RunDupezap(arguments, {.directory = tree.root()});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(run.out, kBanner +
                           "DEL\\a\n       1 fichier(s) effacé(s).\n"
                           "       1 fichier(s) gardé(s) : contenu différent.\n")
        << arguments[0] << " " << arguments[1] << " " << arguments[2];
    EXPECT_EQ(tree.Names("del"), std::set<std::string>{"b"});
  }
}

// As an ordinary user, whom the permission bits stop: a duplicate or a
// reference copy that cannot be read keeps the duplicate, shown with
// " [ILLISIBLE]"; the run goes on and ends with 1. A file that the user may
// read is compared, whoever owns it.
TEST(SameContent, FilesThatCannotBeReadAreKeptAndShown) {
  for (const char* mode : {"/Y", "/L"}) {
    TempTree tree;
    tree.MakeDir("ref");
    tree.MakeDir("del");
    Same(tree, "a", "same");
    Same(tree, "u", "secret");
    Same(tree, "v", "secret");
    tree.Write("ref/b", "abcd");
    tree.Write("del/b", "abce");
    tree.GiveToOrdinaryUser();
    ASSERT_EQ(chmod(tree.Path("del/u").c_str(), 0200), 0);
    ASSERT_EQ(chmod(tree.Path("ref/v").c_str(), 0), 0);
    // A reference copy of another owner, which the user may read but whose
    // access time only its owner may keep: it is read all the same.
    if (RunsAsRoot()) {
      ASSERT_EQ(chown(tree.Path("ref/a").c_str(), 0, 0), 0);
    }
    BinaryRun run = RunDupezap({"--same-content", "ref", "del", mode},
                               {.directory = tree.root(), .as_ordinary_user = true});
    EXPECT_EQ(run.exit_code, 1) << run.out;
    const std::vector<std::string> lines = Lines(run.out);
    std::set<std::string> unreadable;
    for (const std::string& line : lines) {
      if (line.ends_with(" [ILLISIBLE]")) unreadable.insert(line);
    }
    EXPECT_EQ(unreadable, (std::set<std::string>{"DEL\\u [ILLISIBLE]", "DEL\\v [ILLISIBLE]"}))
        << run.out;
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], std::string(mode) == "/Y"
                                           ? "       1 fichier(s) effacé(s)."
                                           : "       1 doublon(s) trouvé(s).");
    EXPECT_EQ(lines[lines.size() - 2], "       1 fichier(s) gardé(s) : contenu différent.");
    EXPECT_EQ(lines.back(), "       2 fichier(s) non comparé(s).");
    EXPECT_EQ(tree.Names("del"),
              (std::string(mode) == "/Y" ? std::set<std::string>{"b", "u", "v"}
                                         : std::set<std::string>{"a", "b", "u", "v"}));
  }
}

// While the question about a duplicate waits, it or its reference copy is
// written to (or only given new times): answered "o", it is kept and
// counted, and nothing else is touched.
TEST(SameContent, AFileChangedWhileItsQuestionWaitsIsKept) {
  const std::vector<std::pair<std::string, void (*)(const std::string&)>> changes = {
      {"appended to the duplicate",
       [](const std::string& root) { std::ofstream(root + "/del/a", std::ios::app) << "more"; }},
      {"appended to the reference copy",
       [](const std::string& root) { std::ofstream(root + "/ref/a", std::ios::app) << "more"; }},
      {"rewritten with the same bytes",
       [](const std::string& root) { std::ofstream(root + "/del/a") << "same"; }},
  };
  for (const auto& [what, change] : changes) {
    TempTree tree;
    tree.MakeDir("ref");
    tree.MakeDir("del");
    Same(tree, "a", "same");
    PtySession session({"--same-content", "ref", "del"}, tree.root());
    ASSERT_TRUE(session.WaitForQuestion(1)) << what << session.output();
    change(tree.root());
    session.Send("o\r");
    EXPECT_EQ(session.Wait(), 0) << what << session.output();
    EXPECT_NE(session.output().find("Ancun doublon trouvé"), std::string::npos)
        << what << session.output();
    EXPECT_NE(session.output().find("       1 fichier(s) gardé(s) : contenu différent."),
              std::string::npos)
        << what << session.output();
    EXPECT_TRUE(tree.Exists("del/a")) << what;
    EXPECT_TRUE(tree.Exists("ref/a")) << what;
  }
}

}  // namespace
