#include "main/error_text.h"

#include "platform/shared/dos_error.h"

namespace {

const char* CatalogueEntry(int16_t number) {
  switch (number) {
    case 5: return "Appel de fonction interdit";
    case 6: return "Dépassement de capacité";
    case 14: return "Espace de chaîne saturé.";
    case 24: return "Délai d'attente du périphérique écoulé";
    case 25: return "Défaillance du périphérique";
    case 27: return "Papier épuisé";
    case 53: return "Fichier introuvable";
    case 57: return "Erreur d'E/S du périphérique";
    case 62: return "L'entrée dépasse la fin de fichier.";
    case 64: return "Nom de fichier incorrect";
    case 68: return "Périphérique non disponible";
    case 70: return "Accès refusé";
    case 71: return "Disque non prêt";
    case 72: return "Disque défectueux";
    case 74: return "Mise à la corbeille impossible";
    case 75: return "Erreur de chemin/d'accès au fichier";
    default: return nullptr;
  }
}

}  // namespace

Text ErrorText(int16_t number) {
  if (number == 0) return Text();
  if (number < 0) throw DosError(kIllegalFunctionCall);
  const char* entry = CatalogueEntry(number);
  return entry ? Text(entry) : Text("Erreur non imprimable");
}
