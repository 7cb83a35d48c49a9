#include "main/error_text.h"

#include "platform/dos_error.h"

// Accented letters are code page 850 bytes: \x82 "é", \x85 "à", \x88 "ê",
// \x8A "è", \x8C "î".

namespace {

const char* CatalogueEntry(int16_t number) {
  switch (number) {
    case 5: return "Appel de fonction interdit";
    case 6: return "D\x82passement de capacit\x82";
    case 14: return "Espace de cha\x8Cne satur\x82.";
    case 24: return "D\x82lai d'attente du p\x82riph\x82rique \x82" "coul\x82";
    case 25: return "D\x82" "faillance du p\x82riph\x82rique";
    case 27: return "Papier \x82puis\x82";
    case 53: return "Fichier introuvable";
    case 57: return "Erreur d'E/S du p\x82riph\x82rique";
    case 62: return "L'entr\x82" "e d\x82passe la fin de fichier.";
    case 64: return "Nom de fichier incorrect";
    case 68: return "P\x82riph\x82rique non disponible";
    case 70: return "Acc\x8As refus\x82";
    case 71: return "Disque non pr\x88t";
    case 72: return "Disque d\x82" "fectueux";
    case 75: return "Erreur de chemin/d'acc\x8As au fichier";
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
