#include "main/reference_check.h"

#include <optional>

#include "cmdline/show_message.h"
#include "platform/dos_error.h"

namespace {

// A deletion directory that cannot be identified (it does not exist, or its
// path is malformed or on an unknown drive) is not the reference directory;
// its own listing settles it. Any other failure leaves it unknown whether
// the two are one directory, and ends the run here.
std::optional<DirectoryIdentity> IdentifyDeletionDirectory(RunContext& run) {
  try {
    return run.files.IdentifyDirectory(run.state.DelPattern);
  } catch (const DosError& failure) {
    if (failure.number() != kBadFileName && failure.number() != kDeviceUnavailable) throw;
    return std::nullopt;
  }
}

}  // namespace

void CheckReference(RunContext& run) {
  const RunState& state = run.state;
  if (run.files.ListFirst(state.RefPattern).empty()) {
    ShowMessage(run.console, "Erreur: chemin introuvable - " + state.RefPattern);
  }
  std::optional<DirectoryIdentity> reference = run.files.IdentifyDirectory(state.RefPattern);
  std::optional<DirectoryIdentity> deletion = IdentifyDeletionDirectory(run);
  if (reference && deletion && *reference == *deletion) {
    ShowMessage(run.console,
                "Erreur: le r\x82pertoire d'effacement est le r\x82pertoire test.");
  }
}
