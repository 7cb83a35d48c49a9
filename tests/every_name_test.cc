// Through the real binary on real directories: every name a Linux directory
// can hold is a name like any other, whatever characters or bytes it holds,
// and only what the user types is read as wildcards and separators.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/temp_tree.h"

namespace {

// Names from ordinary Linux homes, names with the characters that DOS paths
// kept for themselves, and names that are no valid UTF-8 or hold a control
// character.
const std::vector<std::string> kNames = {
    "l’été.jpg",   "œuvre.odt",   "2024–2025.pdf", "prix€.txt",   "notes….md",
    "😀 photo.png", "中文.txt",    "Ωμέγα.txt",     "Привет.txt",  "Capture 12:30.png",
    "a<b",         "a>b",         "pi|pe",         "quo\"te",     "st*r",
    "q?",          "back\\slash", "\xff\xfe.txt",  "caf\xe9.txt", "ctl\x01x",
    "tab\tname",   "line\nfeed",  "del\x7f",       "plain.txt"};

class EveryNameTest : public testing::Test {
 protected:
  void SetUp() override {
    tree.MakeDir("ref");
    tree.MakeDir("del");
  }
  void Files(const std::string& directory, const std::vector<std::string>& names) const {
    for (const std::string& name : names) tree.Write(directory + "/" + name);
  }
  BinaryRun Run(const std::vector<std::string>& arguments, std::optional<std::string> input = {}) {
    BinaryOptions options;
    options.directory = tree.root();
    options.input = std::move(input);
    return RunDupezap(arguments, options);
  }
  static std::set<std::string> Set(const std::vector<std::string>& names) {
    return {names.begin(), names.end()};
  }

  TempTree tree;
};

// Beside each duplicate the deletion directory holds a name of its own that
// differs from it by one character, or by letter case only: those stay.
std::vector<std::string> Neighbours() {
  std::vector<std::string> neighbours;
  for (const std::string& name : kNames) neighbours.push_back("keep-" + name);
  neighbours.insert(neighbours.end(), {"PRIX€.TXT", "ΩΜΈΓΑ.TXT", "stXr", "qx", "ab"});
  return neighbours;
}

// Without asking, and with the answer "t" at the first question from a
// redirected input.
TEST_F(EveryNameTest, DuplicatesOfEveryNameGo) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> input;
    std::string shown;  // a part of the output
  };
  const Case cases[] = {
      {{"ref", "del", "/Y"},
       {},
       "       " + std::to_string(kNames.size()) + " fichier(s) effacé(s).\n"},
      {{"ref", "del"}, "t\n", "(Oui/Non/Tout) ?"},
  };
  Files("ref", kNames);
  Files("del", Neighbours());
  for (const Case& c : cases) {
    Files("del", kNames);
    const BinaryRun run = Run(c.arguments, c.input);
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
    EXPECT_EQ(tree.Names("del"), Set(Neighbours())) << c.shown;
    EXPECT_EQ(tree.Names("ref"), Set(kNames)) << c.shown;
  }
}

// A "*" or "?" in a name names only that name, and a "\" in it separates
// nothing; only a typed file specification has wildcards.
TEST_F(EveryNameTest, WildcardsAndSeparatorsAreWhatTheUserTypes) {
  Files("ref", {"st*r", "q?", "back\\slash"});
  Files("del", {"st*r", "stXr", "q?", "qx", "back\\slash", "slash"});
  tree.MakeDir("del/back");
  tree.Write("del/back/slash");
  EXPECT_EQ(Run({"ref", "del", "/Y"}).exit_code, 0);
  EXPECT_EQ(tree.Names("del"), Set({"stXr", "qx", "slash", "back"}));
  EXPECT_TRUE(tree.Exists("del/back/slash"));
  Files("del", {"st*r", "q?"});
  EXPECT_EQ(Run({"ref/st?r*", "del", "/Y"}).exit_code, 0);  // typed: "?" and "*" are wildcards
  EXPECT_EQ(tree.Names("del"), Set({"stXr", "qx", "slash", "back", "q?"}));
}

// Typed directories may hold any character of the host, and are found
// case-blind by true case pairs (Greek, accented letters) when no entry is
// spelt exactly so.
TEST_F(EveryNameTest, TypedDirectoriesOfAnyCharacterAreFound) {
  struct Case {
    std::string reference, deletion, typed_reference, typed_deletion;
  };
  const Case cases[] = {
      {"l’été", "Ωμέγα", "l’été", "Ωμέγα"},
      {"ΑΡΧΕΊΑ", "Копия", "αρχεία", "копия"},
      {"ÉTÉ", "Capture 12:30", "été", "capture 12:30"},
      {"a<b|c", "d>e\"f", "A<B|C", "D>E\"F"},
  };
  for (const Case& c : cases) {
    tree.MakeDir(c.reference);
    tree.MakeDir(c.deletion);
    Files(c.reference, {"x", "y"});
    Files(c.deletion, {"x", "z"});
    const BinaryRun run = Run({c.typed_reference, c.typed_deletion, "/Y"});
    EXPECT_EQ(run.exit_code, 0) << c.typed_reference << " " << run.out;
    EXPECT_EQ(tree.Names(c.deletion), Set({"z"})) << c.typed_deletion << " " << run.out;
    EXPECT_EQ(tree.Names(c.reference), Set({"x", "y"})) << c.typed_reference;
  }
}

}  // namespace
