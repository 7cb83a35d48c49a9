// Deletes the duplicate in hand (its full path in CurrentName) and checks, by
// listing its exact path, that it is gone; counts the outcome.
#pragma once

#include "main/run_context.h"

// On return either the file is gone and DeletedCount grew by 1 (its path is
// printed when deleting without asking), or it is still listed: its path and
// " [ERREUR]" are printed and ErrorCount grew by 1. `bare_name` is the name
// that the deletion listing gave for the file. Abandons any listing running.
void DeleteDuplicate(RunContext& run, const Text& bare_name);
