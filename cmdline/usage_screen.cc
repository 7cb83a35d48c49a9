#include "cmdline/usage_screen.h"

// Accented letters are written as their code page 850 bytes: \x82 is "é",
// \x85 "à", \x8A "è".

const Text& BannerLine() {
  static const Text banner =
      "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie";
  return banner;
}

namespace {

// Two blanks, a field of 25 characters, then the value.
Text Column(const Text& label, const Text& value) {
  Text line = "  " + label;
  line.resize(27, ' ');
  return line + value;
}

}  // namespace

const std::vector<Text>& UsageScreen() {
  static const std::vector<Text> screen = {
      BannerLine(),
      "",
      "Informations:",
      Column("Tel et FAX", "+33 1 99 00 00 00"),
      Column("E-Mail", "dupezap@example.com"),
      Column("Site Web", "https://www.example.org/dupezap"),
      "",
      "DUPEZAP <r\x82pertoire test [fichiers]> <r\x82pertoire d'effacement> [/Y]",
      "Options:",
      Column("<r\x82pertoire test>", "R\x82pertoire qui sert de r\x82" "f\x82rence."),
      Column("<r\x82pertoire \x85 effacer>",
             "R\x82pertoire dans lequel il efface les fichiers."),
      Column("[fichiers]", "Sp\x82" "cifications des fichiers \x85 rechercher."),
      Column("[/Y]", "Ne demande pas de confirmation lors de l'effacemant."),
      "",
      "DUPEZAP Efface les doublons de fichier.",
  };
  return screen;
}
