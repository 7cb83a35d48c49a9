// The checks before the banner, which also resolve both directories once for
// the whole run: the reference pattern must match something, the deletion
// directory must not be the reference directory, and no other run may work
// in these directories.
#pragma once

#include "main/run_context.h"

// Holds the reference and the deletion directory in `run`, and locks them
// (shared and exclusive) for the rest of the run. Ends the run with
// "Erreur: chemin introuvable - " and the pattern, with the same-directory
// message, or with the message that another run works there (exit code 2).
void CheckDirectories(RunContext& run);
