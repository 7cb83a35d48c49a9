// Puts a duplicate to the user before deleting it: "Effacer <path>
// (Oui/Non/Tout) ?" ("Mettre à la corbeille <path> (Oui/Non/Tout) ?" with
// --trash), the answer typed right after the "?".
#pragma once

#include "state/run_context.h"

// Deletes (answer O), keeps (N), or deletes and stops asking for the rest of
// the run (T); asks again on any other answer.
void ConfirmAndDelete(RunContext& run);
