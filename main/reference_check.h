// The checks of the normalised patterns before the banner: the reference
// pattern must match something, and the deletion directory must not be the
// directory that the reference pattern lists.
#pragma once

#include "main/run_context.h"

// Ends the run with "Erreur: chemin introuvable - " and the pattern, or with
// the same-directory message (both exit code 2).
void CheckReference(RunContext& run);
