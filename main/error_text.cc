#include "main/error_text.h"

#include "platform/shared/dos_error.h"
#include "platform/shared/translation.h"

namespace {

// One text for every number that DosErrorNumber names, and for no other, in
// the user's language: the switch covers the whole enum, so a number added
// there without its text is a warning (an error in the checked builds).
Text CatalogueEntry(DosErrorNumber number) {
  switch (number) {
    case kIllegalFunctionCall: return Tr("Appel de fonction interdit");
    case kOverflow: return Tr("Dépassement de capacité");
    case kOutOfStringSpace: return Tr("Espace de chaîne saturé.");
    case kDeviceTimeout: return Tr("Délai d'attente du périphérique écoulé");
    case kDeviceFault: return Tr("Défaillance du périphérique");
    case kOutOfPaper: return Tr("Papier épuisé");
    case kFileNotFound: return Tr("Fichier introuvable");
    case kDeviceIoError: return Tr("Erreur d'E/S du périphérique");
    case kInputPastEnd: return Tr("L'entrée dépasse la fin de fichier.");
    case kBadFileName: return Tr("Nom de fichier incorrect");
    case kDeviceUnavailable: return Tr("Périphérique non disponible");
    case kPermissionDenied: return Tr("Accès refusé");
    case kDiskNotReady: return Tr("Disque non prêt");
    case kDiskMediaError: return Tr("Disque défectueux");
    case kTrashFailure: return Tr("Mise à la corbeille impossible");
    case kPathFileAccessError: return Tr("Erreur de chemin/d'accès au fichier");
  }
  return Text();
}

}  // namespace

Text ErrorText(int16_t number) {
  if (number == 0) return Text();
  if (number < 0) throw DosError(kIllegalFunctionCall);
  const Text entry = CatalogueEntry(static_cast<DosErrorNumber>(number));
  return entry.empty() ? Tr("Erreur non imprimable") : entry;
}
