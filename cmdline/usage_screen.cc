/*
 * Builds three blocks of fixed text, each held in a function-local static that is filled on the
 * first call and returned by reference from then on. UsageScreen takes its first line from
 * BannerLine, and both it and HostOptionLines lay out their two-column rows through Column.
 */
#include "cmdline/usage_screen.h"

#include <algorithm>

#include "platform/console/display_text.h"
#include "platform/shared/translation.h"

const Text& BannerLine() {
  // Tr runs only when the static is first built, so a language chosen after the first call would
  // not change this text.
  static const Text banner =
      Tr("DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie");
  return banner;
}

namespace {

// Two blanks, a field of 25 columns, then the value.
Text Column(const Text& label, const Text& value) {
  Text line = "  " + label;
  // The padding counts shown columns, not bytes, since an accented letter takes more than one
  // byte. "/L" with its two leading blanks shows 4 columns and gets 23 more; the max keeps a label
  // wider than 25 from becoming a huge unsigned count.
  line.append(static_cast<size_t>(std::max(27 - ShownWidth(line), 0)), ' ');
  return line + value;
}

}  // namespace

const std::vector<Text>& UsageScreen() {
  static const std::vector<Text> screen = {
      BannerLine(),
      "",
      Tr("Informations:"),
      Column(Tr("Tel et FAX"), "+33 1 99 00 00 00"),
      Column(Tr("E-Mail"), "dupezap@example.com"),
      Column(Tr("Site Web"), "https://www.example.org/dupezap"),
      "",
      Tr("DUPEZAP <répertoire test [fichiers]> <répertoire d'effacement> [/Y]"),
      Tr("Options:"),
      Column(Tr("<répertoire test>"), Tr("Répertoire qui sert de référence.")),
      Column(Tr("<répertoire à effacer>"), Tr("Répertoire dans lequel il efface les fichiers.")),
      Column(Tr("[fichiers]"), Tr("Spécifications des fichiers à rechercher.")),
      // "effacemant" is the program's own spelling, pinned by the tests: not a typo to fix.
      Column("[/Y]", Tr("Ne demande pas de confirmation lors de l'effacemant.")),
      "",
      Tr("DUPEZAP Efface les doublons de fichier."),
  };
  return screen;
}

const std::vector<Text>& HostOptionLines() {
  static const std::vector<Text> lines = {
      "",
      Tr("Options de l'hôte :"),
      Column("/L", Tr("Montre les doublons sans rien effacer.")),
      Column("--recursive", Tr("Descend aussi dans les sous-répertoires de même nom.")),
      Column("--same-content", Tr("Ne prend que les doublons au contenu identique.")),
      Column("--trash", Tr("Met les doublons à la corbeille.")),
      Column("--null", Tr("Chemins seuls en sortie, finis par NUL (/Y, /L).")),
      Column("--version", Tr("Affiche la version.")),
      Column("--help", Tr("Affiche cette aide.")),
  };
  return lines;
}
