// The lines that end a run that went through its scan.
#pragma once

#include "dupes/run_context.h"

// Prints the error count (if any), then the count of deleted files (of
// listed duplicates in a list-only run) or the line that says that no
// duplicate was found, then the counts of files kept for their contents
// (if any). Gives the exit code: 1 when deletions failed or contents could
// not be compared, else 0.
int PrintSummary(RunContext& run);
