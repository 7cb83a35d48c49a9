// Deletes the duplicate in hand (its full path in CurrentName) and checks, by
// listing its exact path, that it is gone; counts the outcome.
#pragma once

#include "main/run_context.h"

// On return either the file is gone and DeletedCount grew by 1 (its path is
// printed when deleting without asking), or it is still listed: its path and
// " [ERREUR]" are printed and ErrorCount grew by 1. A file that another
// program removed since the listing is passed over: nothing is printed or
// counted.
void DeleteDuplicate(RunContext& run);
