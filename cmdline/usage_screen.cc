#include "cmdline/usage_screen.h"

#include <algorithm>

#include "platform/console/display_text.h"
#include "platform/shared/translation.h"

const Text& BannerLine() {
  static const Text banner =
      Tr("DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie");
  return banner;
}

namespace {

// Two blanks, a field of 25 columns, then the value.
Text Column(const Text& label, const Text& value) {
  Text line = "  " + label;
  line.append(static_cast<size_t>(std::max(27 - ShownWidth(line), 0)), ' ');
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
      "DUPEZAP <répertoire test [fichiers]> <répertoire d'effacement> [/Y]",
      "Options:",
      Column("<répertoire test>", "Répertoire qui sert de référence."),
      Column("<répertoire à effacer>", "Répertoire dans lequel il efface les fichiers."),
      Column("[fichiers]", "Spécifications des fichiers à rechercher."),
      // "effacemant" is the program's own spelling, pinned by the tests: not a typo to fix.
      Column("[/Y]", "Ne demande pas de confirmation lors de l'effacemant."),
      "",
      "DUPEZAP Efface les doublons de fichier.",
  };
  return screen;
}

const std::vector<Text>& HostOptionLines() {
  static const std::vector<Text> lines = {
      "",
      "Options de l'hôte :",
      Column("/L", "Montre les doublons sans rien effacer."),
      Column("--recursive", Tr("Descend aussi dans les sous-répertoires de même nom.")),
      Column("--same-content", "Ne prend que les doublons au contenu identique."),
      Column("--trash", "Met les doublons à la corbeille."),
      Column("--version", "Affiche la version."),
      Column("--help", "Affiche cette aide."),
  };
  return lines;
}
