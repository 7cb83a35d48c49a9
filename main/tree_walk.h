// The walk of the two trees with --recursive. The reference directory and
// the deletion directory make the first pair; a subdirectory of a pair's
// deletion directory makes a pair with the subdirectory of exactly the same
// name in the pair's reference directory, when there is one, and so on at
// every depth. Each pair's files are settled first, then its subdirectories
// are walked one after the other, depth first, all in listing order.
#pragma once

#include "dupes/run_context.h"

// Settles the files of every pair of the trees under run.reference and
// run.deletion, which are the pair at the top, held and locked since the
// checks. A subdirectory is entered only when both of its directories open
// from their held parents by the name's own bytes as directories (never
// through a link; a hidden name never), when the one of the deletion tree
// is on the deletion directory's mount, when neither is one of the two
// named directories, and when both take their locks; a subdirectory with a
// counterpart that is not entered for another mount, a refusal to read it
// or another run's lock is named on a line of its own. On return the run
// holds the top pair again.
void WalkTrees(RunContext& run);
