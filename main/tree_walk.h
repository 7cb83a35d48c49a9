// The walk of the two trees with --recursive. The reference directory and
// the deletion directory make the first pair; a subdirectory of a pair's
// deletion directory makes a pair with the subdirectory of exactly the same
// name in the pair's reference directory, when there is one, and so on at
// every depth. Each pair's files are settled first, then its subdirectories
// are walked one after the other, depth first, all in listing order.
#pragma once

#include <functional>

#include "dupes/run_context.h"
#include "main/walk_pair.h"

// Settles the files of every pair of the trees under run.reference and
// run.deletion, which are the pair at the top, held and locked since the
// checks. A subdirectory is entered only when both of its directories open
// from their held parents by the name's own bytes as directories (never
// through a link; a hidden name never), when the one of the deletion tree
// is on the deletion directory's mount, when neither is one of the two
// named directories, and when both take their locks; a subdirectory with a
// counterpart that is not entered for another mount, a refusal to read it
// or another run's lock is named on a line of its own. On return the run
// holds the top pair again. A run that does not ask, where the statuses of
// the file system are round trips to a server (run.tree_walk), has several
// pairs below the top under way at once (several_pairs_walk.h), with the
// same output.
void WalkTrees(RunContext& run);

// The same walk from `start`, a pair entered below the top pair `named`,
// pair by pair; its files are shown behind `shown`. `held_elsewhere` tells
// the deletion directories that the run holds besides those of this walk.
void WalkSubtree(RunContext& run, const PairHandles& start, const Text& shown,
                 const PairHandles& named,
                 const std::function<bool(const FileIdentity&)>& held_elsewhere);
