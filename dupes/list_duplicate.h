// Shows the duplicate in hand, in a run that only lists: its full path
// (CurrentName), printed as a deletion without asking prints it.
#pragma once

#include "state/run_context.h"

// When the duplicate and its reference copy still stand as ordinary files
// (CheckDuplicate), prints CurrentName on a line of its own and adds 1 to
// ListedCount; the file is left as it is.
void ListDuplicate(RunContext& run);
