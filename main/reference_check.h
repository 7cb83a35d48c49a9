// The checks before the banner, which also resolve both directories once for
// the whole run: the reference pattern must match something, the deletion
// directory must not be the reference directory, and no other run may work
// in these directories.
#pragma once

#include "state/run_context.h"

// Holds the deletion and the reference directory in `run`, and locks them
// (shared and exclusive, both shared for a run that only lists) for the rest
// of the run. A failure met on the deletion directory is kept in `run` for
// the scan, which raises it after the banner. A reference text that names a directory is taken as that bare
// directory. Ends the run with the message about extensions when the
// deletion directory holds a "." and names no directory, with "Erreur:
// chemin introuvable - " and the pattern, with the same-directory message,
// or with the message that another run works there (exit code 2).
void CheckDirectories(RunContext& run);
