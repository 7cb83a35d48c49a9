#include "main/error_text.h"

#include "platform/shared/dos_error.h"

namespace {

// One text for every number that DosErrorNumber names, and for no other: the
// switch covers the whole enum, so a number added there without its text is
// a warning (an error in the checked builds).
const char* CatalogueEntry(DosErrorNumber number) {
  switch (number) {
    case kIllegalFunctionCall: return "Appel de fonction interdit";
    case kOverflow: return "Dépassement de capacité";
    case kOutOfStringSpace: return "Espace de chaîne saturé.";
    case kDeviceTimeout: return "Délai d'attente du périphérique écoulé";
    case kDeviceFault: return "Défaillance du périphérique";
    case kOutOfPaper: return "Papier épuisé";
    case kFileNotFound: return "Fichier introuvable";
    case kDeviceIoError: return "Erreur d'E/S du périphérique";
    case kInputPastEnd: return "L'entrée dépasse la fin de fichier.";
    case kBadFileName: return "Nom de fichier incorrect";
    case kDeviceUnavailable: return "Périphérique non disponible";
    case kPermissionDenied: return "Accès refusé";
    case kDiskNotReady: return "Disque non prêt";
    case kDiskMediaError: return "Disque défectueux";
    case kTrashFailure: return "Mise à la corbeille impossible";
    case kPathFileAccessError: return "Erreur de chemin/d'accès au fichier";
  }
  return nullptr;
}

}  // namespace

Text ErrorText(int16_t number) {
  if (number == 0) return Text();
  if (number < 0) throw DosError(kIllegalFunctionCall);
  const char* entry = CatalogueEntry(static_cast<DosErrorNumber>(number));
  return entry ? Text(entry) : Text("Erreur non imprimable");
}
