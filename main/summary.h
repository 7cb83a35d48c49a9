// The lines that end a run that went through its scan.
#pragma once

#include "dupes/run_context.h"

// Prints the error count (if any), then the count of deleted files (of
// listed duplicates in a list-only run) or the line that says that no
// duplicate was found, then the counts of files kept for their contents
// and of those kept because an overlay's views could not tell them from
// their reference copies (if any). Gives the exit code: 1 when deletions
// failed, contents could not be compared or views could not tell, else 0.
int PrintSummary(RunContext& run);
