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

// What --help shows after the usage screen.
const char kHostOptions[] =
    "\n"
    "Options de l'hôte :\n"
    "  /L                       Montre les doublons sans rien effacer.\n"
    "  --recursive              Descend aussi dans les sous-répertoires de même nom.\n"
    "  --same-content           Ne prend que les doublons au contenu identique.\n"
    "  --trash                  Met les doublons à la corbeille.\n"
    "  --null                   Chemins seuls en sortie, finis par NUL (/Y, /L).\n"
    "  --version                Affiche la version.\n"
    "  --help                   Affiche cette aide.\n";

const std::string kHostHelp = std::string(kUsageScreen) + kHostOptions;

const char kBanner[] = "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n";

std::string Unknown(const std::string& option) {
  return "Erreur: option inconnue " + option + " (voir dupezap --help).\n";
}

const char kMissing[] = "Erreur: Paramètre requis manquant.\n";
const char kExtension[] = "Erreur: ne spécifiez pas d'extensions pour le 2e répertoire.\n";

struct MessageCase {
  std::vector<std::string> arguments;
  std::string output;
  int exit_code;
};

class CommandLineMessages : public testing::TestWithParam<MessageCase> {};

// A reference and a deletion directory that share one name, a.txt.
void MakeOneDuplicate(const TempTree& tree) {
  tree.MakeDir("ref");
  tree.MakeDir("del");
  tree.Write("ref/a.txt");
  tree.Write("del/a.txt");
}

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
        // --help shows the host's options after the usage screen; -h is
        // its short form, as the first word.
        MessageCase{{"--help"}, kHostHelp, 0}, MessageCase{{"-h", "x", "y"}, kHostHelp, 0},
        MessageCase{{"ref", "del", "/Y", "--help"}, kHostHelp, 0},
        MessageCase{{"--version"}, kBanner, 0},
        MessageCase{{"--version", "ref", "del", "/Y"}, kBanner, 0},
        MessageCase{{"ref", "del", "--version"}, kBanner, 0},
        // Options are spelt in lower case: "--" words in capitals are
        // unknown options; "-H" is a word, a reference directory with no
        // second one.
        MessageCase{{"--HELP"}, Unknown("--HELP"), 2}, MessageCase{{"-H"}, kMissing, 2},
        MessageCase{{"--Version"}, Unknown("--Version"), 2},
        // An unknown option is refused wherever it stands, before any
        // other check, a help request included.
        MessageCase{{"ref", "del", "/Y", "--same-contents"}, Unknown("--same-contents"), 2},
        MessageCase{{"--Trash", "ref", "del"}, Unknown("--Trash"), 2},
        MessageCase{{"/?", "--bad"}, Unknown("--bad"), 2},
        MessageCase{{"--help", "--bad"}, Unknown("--bad"), 2},
        MessageCase{{"ref", "--x", "--y"}, Unknown("--x"), 2},
        // Options fill no slot: with no word left, the usage screen; "-h"
        // after "--" is a word.
        MessageCase{{"--trash"}, kUsageScreen, 0}, MessageCase{{"--"}, kUsageScreen, 0},
        MessageCase{{"--trash", "ref", "--trash"}, kMissing, 2},
        MessageCase{{"--", "-h"}, kMissing, 2}, MessageCase{{"--", "--help"}, kMissing, 2},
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
  const std::vector<std::vector<std::string>> command_lines = {{"", "ref", "del", "/Y"},
                                                               {" ", "ref", "del", "/Y"},
                                                               {"ref", "", "del", "/Y"},
                                                               {"ref", "\t ", "del", "/Y"},
                                                               {"", "", "ref", "del"}};
  for (const auto& arguments : command_lines) {
    TempTree tree;
    MakeOneDuplicate(tree);
    BinaryRun run = RunDupezap(arguments, {.directory = tree.root()});
    EXPECT_EQ(run.out, kMissing) << arguments[0] << "|" << arguments[1];
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(tree.Exists("del/a.txt"));
    EXPECT_TRUE(tree.Exists("ref/a.txt"));
  }
  TempTree tree;
  MakeOneDuplicate(tree);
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

// An option stands anywhere among the words and moves none of them; "--"
// ends the options, so that a directory named like one is given after it
// (or as ./--x).
TEST(CommandLine, OptionsStandAnywhereAndDashesEndThem) {
  const std::vector<std::vector<std::string>> command_lines = {
      {"--trash", "ref", "del", "/L"},       {"ref", "--trash", "del", "/L"},
      {"ref", "del", "--trash", "/L"},       {"ref", "del", "/L", "--trash"},
      {"--trash", "--", "ref", "del", "/L"}, {"ref", "--", "del", "/L"}};
  for (const auto& arguments : command_lines) {
    TempTree tree;
    MakeOneDuplicate(tree);
    tree.Write("del/b.txt");
    BinaryRun run = RunDupezap(arguments, {.directory = tree.root()});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(run.out, std::string(kBanner) + "\nDEL\\a.txt\n       1 doublon(s) trouvé(s).\n")
        << arguments[0] << " " << arguments[1];
    EXPECT_EQ(tree.Names("del"), (std::set<std::string>{"a.txt", "b.txt"}));
  }
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--", "--ref", "--del", "/Y"},
        std::vector<std::string>{"./--ref", "./--del", "/Y"}}) {
    TempTree tree;
    tree.MakeDir("--ref");
    tree.MakeDir("--del");
    tree.Write("--ref/a.txt");
    tree.Write("--del/a.txt");
    BinaryRun run = RunDupezap(arguments, {.directory = tree.root()});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(run.out.find("1 fichier(s) effacé(s)."), std::string::npos) << run.out;
    EXPECT_FALSE(tree.Exists("--del/a.txt")) << arguments[0];
    EXPECT_TRUE(tree.Exists("--ref/a.txt"));
  }
}

// A mistyped option never runs the plain deletion: the run ends with its
// message before it reads either directory, whatever they hold, and both
// trees stay as they were.
TEST(CommandLine, UnknownOptionTouchesNothing) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"ref", "del", "/Y", "--same-contents"}, "--same-contents"},
      {{"--Trash", "ref", "del", "/Y"}, "--Trash"},
      // Refused before the reference is looked for.
      {{"missing", "del", "--sam", "/Y"}, "--sam"}};
  for (const auto& [arguments, option] : cases) {
    TempTree tree;
    MakeOneDuplicate(tree);
    BinaryRun run = RunDupezap(arguments, {.directory = tree.root()});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, Unknown(option));
    EXPECT_EQ(tree.Names("ref"), (std::set<std::string>{"a.txt"}));
    EXPECT_EQ(tree.Names("del"), (std::set<std::string>{"a.txt"}));
  }
}

// A word past the third that opens with a dash of any kind is a mistyped
// option (autocorrection turns "--" into a dash): refused before anything is
// read or touched, on either side of "--". In the first three places such a
// word keeps its meaning, a directory; past the third, any other word is
// dropped.
TEST(CommandLine, ADashWordPastTheThirdIsRefusedAsAnUnknownOption) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"ref", "del", "/Y", "-trash"}, "-trash"},
      {{"ref", "del", "/Y", "-same-content"}, "-same-content"},
      {{"ref", "del", "/Y", "-"}, "-"},
      {{"ref", "del", "/Y", "\u2010trash"}, "\u2010trash"},
      {{"ref", "del", "/Y", "\u2011trash"}, "\u2011trash"},
      {{"ref", "del", "/Y", "\u2012trash"}, "\u2012trash"},
      {{"ref", "del", "/Y", "\u2013trash"}, "\u2013trash"},
      {{"ref", "del", "/Y", "\u2014trash"}, "\u2014trash"},
      {{"ref", "del", "/Y", "\u2015trash"}, "\u2015trash"},
      {{"ref", "del", "/Y", "\u2212\u2212trash"}, "\u2212\u2212trash"},
      {{"ref", "del", "/Y", "\uFE58trash"}, "\uFE58trash"},
      {{"ref", "del", "/Y", "\uFE63trash"}, "\uFE63trash"},
      {{"ref", "del", "/Y", "\uFF0D\uFF0Dtrash"}, "\uFF0D\uFF0Dtrash"},
      // What a Japanese input method types for "-", the minus signs of other
      // keyboards, and the longer dashes.
      {{"ref", "del", "/Y", "\u30FC\u30FCtrash"}, "\u30FC\u30FCtrash"},
      {{"ref", "del", "/Y", "\uFF70\uFF70trash"}, "\uFF70\uFF70trash"},
      {{"ref", "del", "/Y", "\u2796trash"}, "\u2796trash"},
      {{"ref", "del", "/Y", "\u02D7trash"}, "\u02D7trash"},
      {{"ref", "del", "/Y", "\u2E3Atrash"}, "\u2E3Atrash"},
      // A dash behind what shows as nothing, or as a blank that the shell
      // does not split on: a no-break space, a zero-width space, a byte
      // order mark, a soft hyphen (all pasted from a page along with it).
      {{"ref", "del", "/Y", "\u00A0--trash"}, "\u00A0--trash"},
      {{"ref", "del", "/Y", "\u202F--trash"}, "\u202F--trash"},
      {{"ref", "del", "/Y", "\u200B\u2014trash"}, "\u200B\u2014trash"},
      {{"ref", "del", "/Y", "\uFEFF--trash"}, "\uFEFF--trash"},
      {{"ref", "del", "/Y", "\u00AD\u200D-trash"}, "\u00AD\u200D-trash"},
      // After "--", where "--trash" is no option, and further on.
      {{"--", "ref", "del", "/Y", "--trash"}, "--trash"},
      {{"ref", "--", "del", "/Y", "-x"}, "-x"},
      {{"ref", "del", "/Y", "extra", "\u2014trash"}, "\u2014trash"},
      // The first word refused is named.
      {{"ref", "del", "/Y", "\u2014trash", "--bad"}, "\u2014trash"},
      {{"ref", "del", "--bad", "/Y", "-x"}, "--bad"}};
  for (const auto& [arguments, word] : cases) {
    SCOPED_TRACE(word);
    TempTree tree;
    MakeOneDuplicate(tree);
    BinaryRun run = RunDupezap(arguments, {.directory = tree.root()});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, Unknown(word));
    EXPECT_EQ(tree.Names("ref"), (std::set<std::string>{"a.txt"}));
    EXPECT_EQ(tree.Names("del"), (std::set<std::string>{"a.txt"}));
  }
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-r", "\u2014d", "/Y", "x-y", " -z"},
        std::vector<std::string>{"--", "-r", "\u2014d", "/Y", "\xE2\x80"}}) {
    TempTree tree;
    tree.MakeDir("-r");
    tree.MakeDir("\u2014d");
    tree.Write("-r/a.txt");
    tree.Write("\u2014d/a.txt");
    BinaryRun run = RunDupezap(arguments, {.directory = tree.root()});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(run.out.find("1 fichier(s) effacé(s)."), std::string::npos) << run.out;
    EXPECT_TRUE(tree.Names("\u2014d").empty()) << arguments[0];
  }
}

}  // namespace
