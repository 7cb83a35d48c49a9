// Deletes the duplicate in hand (its full path in CurrentName) from the held
// deletion directory, by its bare name, or with --trash moves it into the
// trash; the removal or the move itself tells whether it is gone. Counts the
// outcome.
#pragma once

#include "dupes/run_context.h"

// Checks first that the duplicate and its reference copy still stand: when
// either went, the duplicate is passed over, with nothing printed or counted. A
// read-only duplicate ends the run with DosError kPathFileAccessError.
// Otherwise on return either the file is gone and DeletedCount grew by 1 (its
// path is printed when deleting without asking), or the host reported the
// removal done while the name still stands: its path and " [ERREUR]" are
// printed and ErrorCount grew by 1.
void DeleteDuplicate(RunContext& run);
