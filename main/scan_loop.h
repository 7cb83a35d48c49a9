// The scan of the deletion directory: every entry of its listing, in listing
// order, is looked up among the reference names and, when it is one, acted on
// (ActOnDuplicate: listed, deleted or moved into the trash), after a question
// unless the run acts without asking. With --recursive the scan goes on
// through the two trees (tree_walk.h).
#pragma once

#include "dupes/run_context.h"

void ScanDeletionDirectory(RunContext& run);

// The files of the directory pair in hand: run.deletion against the names
// read into run.references, their paths shown behind DelPrefix. With
// `subdirectories`, the one reading of the directory also hands it the
// names that may be its subdirectories.
void SettleFiles(RunContext& run, SubdirectorySink* subdirectories = nullptr);
