// The walk of the two trees below the top pair with several pairs under way
// at once, for runs that do not ask. A bounded number of threads each take
// one pair at a time, in the walk's order: they enter it (open, check and
// lock its two directories from its parent's held handles), settle its
// files with listings, checks and actions of their own, and list its
// subdirectories, recording its lines and counts. The main thread shows
// each pair's lines in the order of the walk pair by pair (a pair's files,
// then its subdirectories depth first, all in listing order), a pair's as
// soon as every pair before it is shown, and adds up its counts: the output
// is that walk's, line for line.
//
// A break request or a failure stops the walk: every pair under way ends
// at its next check point (the threads take no break request themselves),
// the lines of every pair started are shown in the walk's order, then the
// break or the failure goes on to the caller, once.
#pragma once

#include "dupes/run_context.h"
#include "main/name_queue.h"
#include "main/walk_pair.h"
#include "platform/shared/text.h"

// Walks the subdirectories `subdirectories` of the pair `top`, whose files
// are settled and shown behind `shown`, and the trees below them, with up
// to run.tree_walk.pairs pairs under way (0: the walk's own number); `named`
// are the two named directories. False, with `subdirectories` left as they
// were, when no thread could be started: the caller then walks them pair by
// pair.
bool WalkSeveralPairs(RunContext& run, const PairHandles& top, const Text& shown,
                      NameQueue& subdirectories, const PairHandles& named);
