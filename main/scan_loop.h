// The scan of the deletion directory: every entry of its listing, in listing
// order, is looked up among the reference names and, when it is one, deleted
// (with or without asking) or, in a list-only run, shown.
#pragma once

#include "state/run_context.h"

void ScanDeletionDirectory(RunContext& run);
