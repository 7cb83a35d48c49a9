// The command line through the real binary: help requests, the parameter
// messages and how arguments become words.
#include <gtest/gtest.h>

#include "tests/binary_runner.h"
#include "tests/temp_tree.h"

namespace {

const char kUsageScreen[] =
    "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n"
    "\n"
    "Informations:\n"
    "  Tel et FAX               +33 1 99 00 00 00\n"
    "  E-Mail                   dupezap@example.com\n"
    "  Site Web                 https://www.example.org/dupezap\n"
    "\n"
    "DUPEZAP <répertoire test [fichiers]> <répertoire d'effacement> [/Y]\n"
    "Options:\n"
    "  <répertoire test>        Répertoire qui sert de référence.\n"
    "  <répertoire à effacer>   Répertoire dans lequel il efface les fichiers.\n"
    "  [fichiers]               Spécifications des fichiers à rechercher.\n"
    "  [/Y]                     Ne demande pas de confirmation lors de l'effacemant.\n"
    "\n"
    "DUPEZAP Efface les doublons de fichier.\n";

const char kMissing[] = "Erreur: Paramètre requis manquant.\n";
const char kExtension[] = "Erreur: ne spécifiez pas d'extensions pour le 2e répertoire.\n";

struct MessageCase {
  std::vector<std::string> arguments;
  std::string output;
  int exit_code;
};

class CommandLineMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(CommandLineMessages, PrintsAloneAndEnds) {
  const MessageCase& c = GetParam();
  BinaryRun run = RunDupezap(c.arguments);
  EXPECT_EQ(run.out, c.output);
  EXPECT_EQ(run.exit_code, c.exit_code);
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineMessages,
    testing::Values(
        MessageCase{{}, kUsageScreen, 0}, MessageCase{{"?"}, kUsageScreen, 0},
        MessageCase{{"/?", "x", "y"}, kUsageScreen, 0}, MessageCase{{"-?"}, kUsageScreen, 0},
        MessageCase{{"--help"}, kUsageScreen, 0}, MessageCase{{"-h", "x", "y"}, kUsageScreen, 0},
        MessageCase{{"--version"},
                    "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n", 0},
        MessageCase{{"--version", "ref", "del", "/Y"},
                    "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n", 0},
        // --help, -h and --version are words of their own only in lower case:
        // in capitals they are a reference directory, with no second one.
        MessageCase{{"--HELP"}, kMissing, 2}, MessageCase{{"-H"}, kMissing, 2},
        MessageCase{{"--Version"}, kMissing, 2},
        MessageCase{{"ref"}, kMissing, 2},
        // An empty or blank argument leaves its slot empty.
        MessageCase{{""}, kMissing, 2}, MessageCase{{"", " \t "}, kMissing, 2},
        MessageCase{{"ref", ""}, kMissing, 2}, MessageCase{{"ref", " "}, kMissing, 2},
        MessageCase{{"", "ref", "del", "/Y"}, kMissing, 2},
        MessageCase{{"ref", "", "del", "/Y"}, kMissing, 2},
        MessageCase{{"ref", "\t", "/Y"}, kMissing, 2},
        MessageCase{{"ref", "..\\old"}, kExtension, 2},
        MessageCase{{"ref", "C:\\DIR.BAK"}, kExtension, 2},
        MessageCase{{"ref", "C:\\TMP*", "/Y"}, kExtension, 2},
        MessageCase{{"ref", "del.d", "a", "b", "c"}, kExtension, 2}));

// An empty argument in any slot moves no other argument: nothing is deleted
// when the reference or the deletion directory is empty, and an empty third
// argument is no /Y.
TEST(CommandLine, EmptyArgumentsKeepTheOthersInTheirSlots) {
  const std::vector<std::vector<std::string>> command_lines = {
      {"", "ref", "del", "/Y"}, {" ", "ref", "del", "/Y"}, {"ref", "", "del", "/Y"},
      {"ref", "\t ", "del", "/Y"}, {"", "", "ref", "del"}};
  for (const auto& arguments : command_lines) {
    TempTree tree;
    tree.MakeDir("ref");
    tree.MakeDir("del");
    tree.Write("ref/a.txt");
    tree.Write("del/a.txt");
    BinaryRun run = RunDupezap(arguments, {.directory = tree.root()});
    EXPECT_EQ(run.out, kMissing) << arguments[0] << "|" << arguments[1];
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(tree.Exists("del/a.txt"));
    EXPECT_TRUE(tree.Exists("ref/a.txt"));
  }
  TempTree tree;
  tree.MakeDir("ref");
  tree.MakeDir("del");
  tree.Write("ref/a.txt");
  tree.Write("del/a.txt");
  BinaryRun run = RunDupezap({"ref", "del", "", "/Y"}, {.directory = tree.root(), .input = "n\n"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("Effacer DEL\\a.txt (Oui/Non/Tout) ?"), std::string::npos) << run.out;
  EXPECT_TRUE(tree.Exists("del/a.txt"));
}

TEST(CommandLine, HelpWordOnlyCountsInFirstPlace) {
  TempTree tree;
  tree.MakeDir("ref");
  tree.Write("ref/a");
  BinaryRun run = RunDupezap({"ref", "/?", "/Y"}, {.directory = tree.root()});
  EXPECT_EQ(run.out.substr(0, 13), "DupeZap 1.12 ");
  EXPECT_NE(run.out.find("Ancun doublon trouvé de REF\\*.* dans /?\\*.*"), std::string::npos)
      << run.out;
}

TEST(CommandLine, ReferenceMayHoldDotsAndStars) {
  TempTree tree;
  tree.MakeDir("r.e");
  tree.Write("r.e/A.TXT");
  BinaryRun run = RunDupezap({"r.e/*.txt", "del"}, {.directory = tree.root()});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("Ancun doublon trouvé de R.E/*.TXT dans DEL\\*.*"), std::string::npos)
      << run.out;
}

// An argument is one word whatever blanks it holds; a lower-case /y is /Y;
// words past the third are dropped.
TEST(CommandLine, ArgumentsAreWordsAndUpperCased) {
  TempTree tree;
  tree.MakeDir("My Ref");
  tree.MakeDir("My Del");
  tree.Write("My Ref/a.txt");
  tree.Write("My Del/a.txt");
  tree.Write("My Del/b.txt");
  BinaryRun run = RunDupezap({tree.Path("My Ref"), tree.Path("My Del"), "/y", "extra", "words"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_FALSE(tree.Exists("My Del/a.txt"));
  EXPECT_TRUE(tree.Exists("My Del/b.txt"));
  EXPECT_TRUE(tree.Exists("My Ref/a.txt"));
}

}  // namespace
