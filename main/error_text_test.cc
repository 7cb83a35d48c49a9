/*
 * Compares ErrorText with a table of numbers and their French texts, which holds only while Tr
 * leaves those texts untranslated, and checks that a negative number throws.
 */
#include "main/error_text.h"

#include <gtest/gtest.h>

#include "platform/shared/dos_error.h"

namespace {

TEST(ErrorText, GivesTheCatalogueTexts) {
  // 1, 255 and 256 have no entry and get the fallback text; 256 cut to one byte would be 0 and
  // give the empty text instead.
  const std::vector<std::pair<int16_t, std::string>> cases = {
      {0, ""},
      {1, "Erreur non imprimable"},
      {255, "Erreur non imprimable"},
      {256, "Erreur non imprimable"},
      {5, "Appel de fonction interdit"},
      {6, "Dépassement de capacité"},
      {14, "Espace de chaîne saturé."},
      {24, "Délai d'attente du périphérique écoulé"},
      {25, "Défaillance du périphérique"},
      {27, "Papier épuisé"},
      {53, "Fichier introuvable"},
      {57, "Erreur d'E/S du périphérique"},
      {62, "L'entrée dépasse la fin de fichier."},
      {64, "Nom de fichier incorrect"},
      {68, "Périphérique non disponible"},
      {70, "Accès refusé"},
      {71, "Disque non prêt"},
      {72, "Disque défectueux"},
      {74, "Mise à la corbeille impossible"},
      {75, "Erreur de chemin/d'accès au fichier"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(ErrorText(number), text) << number;
}

TEST(ErrorText, NegativeNumberIsItselfAFailure) {
  try {
    ErrorText(-1);
    // Reached only when ErrorText returns; without it a call that throws nothing would pass.
    ADD_FAILURE();
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), kIllegalFunctionCall);
  }
}

}  // namespace
