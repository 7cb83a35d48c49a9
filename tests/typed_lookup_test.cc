// Through the real binary on real directories: paths are looked up as typed,
// and a spelling that is no exact name takes only a single case-blind match,
// for directories and for an exact reference name alike.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/temp_tree.h"

namespace {

const std::string kBanner =
    "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n\n";

class TypedLookupTest : public testing::Test {
 protected:
  void Files(const std::string& directory, const std::vector<std::string>& names) const {
    tree.MakeDir(directory);
    for (const std::string& name : names) tree.Write(directory + "/" + name);
  }
  BinaryRun Run(const std::vector<std::string>& arguments) const {
    BinaryOptions options;
    options.directory = tree.root();
    return RunDupezap(arguments, options);
  }
  std::set<std::string> Set(const std::vector<std::string>& names) const {
    return {names.begin(), names.end()};
  }

  TempTree tree;
};

// Deletion directories "del" and "Del" side by side: each spelling typed
// names its own, and a third spelling names neither.
TEST_F(TypedLookupTest, TheTypedSpellingOfACaseTwinDirectoryWins) {
  const std::vector<std::string> names = {"a", "b"};
  Files("ref", names);
  struct Case {
    std::string typed;
    std::string emptied;  // "" for none
    std::string output;   // when nothing is deleted
  };
  const Case cases[] = {
      {"del", "del", ""},
      {"Del", "Del", ""},
      {"DEL", "", kBanner + "       Ancun doublon trouvé de REF\\*.* dans DEL\\*.*\n"},
  };
  for (const Case& c : cases) {
    Files("del", names);
    Files("Del", names);
    const BinaryRun run = Run({"ref", c.typed, "/Y"});
    EXPECT_EQ(run.exit_code, 0) << c.typed;
    if (c.emptied.empty()) {
      EXPECT_EQ(run.out, c.output) << c.typed;
    } else {
      EXPECT_NE(run.out.find("       2 fichier(s) effacé(s).\n"), std::string::npos) << run.out;
    }
    for (const std::string directory : {"del", "Del"}) {
      EXPECT_EQ(tree.Names(directory), directory == c.emptied ? Set({}) : Set(names))
          << c.typed << " " << directory;
    }
  }
}

// The same for the reference directory and for a component on the way.
TEST_F(TypedLookupTest, AReferenceSpellingWithSeveralCaseBlindMatchesNamesNothing) {
  Files("ref", {"a"});
  Files("Ref", {"b"});
  for (const std::string up : {"up", "Up"}) {
    tree.MakeDir(up);
    tree.MakeDir(up + "/sub");
  }
  Files("up/sub/ref", {"c"});
  Files("Up/sub/ref", {"d"});
  Files("del", {"a", "b", "c", "d"});
  EXPECT_EQ(Run({"REF", "del", "/Y"}).out, "Erreur: chemin introuvable - REF\\*.*\n");
  EXPECT_EQ(Run({"UP/sub/ref", "del", "/Y"}).out, "Erreur: chemin introuvable - UP/SUB/REF\\*.*\n");
  EXPECT_EQ(tree.Names("del"), Set({"a", "b", "c", "d"}));
  EXPECT_EQ(Run({"Ref", "del", "/Y"}).exit_code, 0);
  EXPECT_EQ(Run({"Up/sub/ref", "del", "/Y"}).exit_code, 0);
  EXPECT_EQ(tree.Names("del"), Set({"a", "c"}));
}

// A reference name without wildcards names one file: the one spelt so, else
// its single case-blind match, never its case twins.
TEST_F(TypedLookupTest, AnExactReferenceNameNamesOneFile) {
  struct Case {
    std::vector<std::string> reference;
    std::string typed;
    std::set<std::string> deleted;
  };
  const std::vector<std::string> duplicates = {"hit.txt", "HIT.TXT", "Hit.txt"};
  const Case cases[] = {
      {{"hit.txt", "HIT.TXT"}, "hit.txt", {"hit.txt"}},
      {{"hit.txt", "HIT.TXT"}, "HIT.TXT", {"HIT.TXT"}},
      {{"hit.txt", "HIT.TXT"}, "Hit.TXT", {}},
      {{"Hit.txt"}, "hit.txt", {"Hit.txt"}},
  };
  for (const Case& c : cases) {
    for (const std::string directory : {"ref", "del"}) {
      tree.MakeDir(directory);
      for (const std::string& name : tree.Names(directory)) {
        std::remove(tree.Path(directory + "/" + name).c_str());
      }
    }
    Files("ref", c.reference);
    Files("del", duplicates);
    const BinaryRun run = Run({"ref/" + c.typed, "del", "/Y"});
    if (c.deleted.empty()) {
      EXPECT_EQ(run.out, "Erreur: chemin introuvable - REF/HIT.TXT\n") << c.typed;
      EXPECT_EQ(run.exit_code, 2);
    } else {
      EXPECT_EQ(run.out,
                kBanner + "DEL\\" + *c.deleted.begin() + "\n       1 fichier(s) effacé(s).\n")
          << c.typed;
    }
    std::set<std::string> left = Set(duplicates);
    for (const std::string& name : c.deleted) left.erase(name);
    EXPECT_EQ(tree.Names("del"), left) << c.typed;
    EXPECT_EQ(tree.Names("ref"), Set(c.reference)) << c.typed;
  }
}

// Only true case pairs agree: ª, º and ÿ name only themselves, as an exact
// reference name and as a deletion directory; é and É, Ω and ω agree.
TEST_F(TypedLookupTest, OnlyTrueCasePairsAgree) {
  Files("ref", {"A.txt", "O.txt", "Y.txt", "É.txt", "Ω.txt"});
  Files("del", {"A.txt", "O.txt", "Y.txt", "É.txt", "Ω.txt"});
  for (const std::string typed : {"ª.txt", "º.txt", "ÿ.txt"}) {
    const BinaryRun run = Run({"ref/" + typed, "del", "/Y"});
    EXPECT_EQ(run.exit_code, 2) << typed << " " << run.out;
  }
  EXPECT_EQ(tree.Names("del").size(), 5u);
  for (const std::string typed : {"é.txt", "ω.TXT"}) {
    EXPECT_EQ(Run({"ref/" + typed, "del", "/Y"}).exit_code, 0) << typed;
  }
  EXPECT_EQ(tree.Names("del"), Set({"A.txt", "O.txt", "Y.txt"}));
  Files("Nº", {"A.txt"});
  Files("ÿ", {"O.txt"});
  for (const std::string typed : {"no", "NO", "y", "Y"}) {
    const BinaryRun run = Run({"ref", typed, "/Y"});
    EXPECT_NE(run.out.find("Ancun doublon"), std::string::npos) << typed << " " << run.out;
  }
  EXPECT_EQ(Run({"ref", "nº", "/Y"}).exit_code, 0);
  EXPECT_EQ(Run({"ref", "Ÿ", "/Y"}).exit_code, 0);  // Ÿ is ÿ's capital
  EXPECT_TRUE(tree.Names("Nº").empty());
  EXPECT_TRUE(tree.Names("ÿ").empty());
}

}  // namespace
