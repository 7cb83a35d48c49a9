// Puts a duplicate to the user before deleting it: "Effacer <path>
// (Oui/Non/Tout) ?" ("Mettre à la corbeille <path> (Oui/Non/Tout) ?" with
// --trash), the answer typed right after the "?".
#pragma once

#include "dupes/run_context.h"

// Deletes or trashes the duplicate (ActOnDuplicate) on the answer O, keeps it
// on N, or acts and stops asking for the rest of the run on T; asks again on
// any other answer.
void ConfirmAndAct(RunContext& run);
