// One pair of the walk of the two trees with --recursive: a subdirectory of
// a pair's deletion directory entered with its counterpart (opened from the
// pair's held handles, checked and locked), and the files of a pair
// settled. The walk pair by pair and the walk of several pairs at once both
// go through these.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "dupes/run_context.h"
#include "main/name_queue.h"
#include "platform/shared/text.h"

// The two directories of a pair, held.
struct PairHandles {
  std::shared_ptr<HeldDirectory> reference;
  std::shared_ptr<HeldDirectory> deletion;
};

// The separator that the shown paths put after each subdirectory's name:
// the one that `prefix` (the top's DelPrefix) ends with.
char SeparatorOf(const Text& prefix);

// The subdirectory `name` of both directories of `parent`, when they make a
// pair: both open from their held parents by the name's own bytes as
// directories (never through a link; a hidden name never), the one of the
// deletion tree on its parent's mount, neither one of the two named
// directories `named` (nor one directory seen twice), and both take their
// locks. A subdirectory with a counterpart that is not entered for another
// mount, a refusal to read it or another run's lock is named on a line of
// its own, `shown` (its path as its files' paths start) and the reason,
// and, but for another mount, counted in UnwalkedCount. A reference
// directory that `held_for_deletion` says the run holds open and locked as
// a deletion directory (a bind mount of it in the reference tree) takes no
// lock of its own, which the run's own lock would refuse: that lock keeps
// every other run out.
std::optional<PairHandles> EnterPair(
    RunContext& run, const PairHandles& parent, std::string_view name, const Text& shown,
    const PairHandles& named, const std::function<bool(const FileIdentity&)>& held_for_deletion);

// The files of `pair`, their paths shown behind `shown`, against the names
// of its reference directory (read here, unless `top`: the top's were read
// at the checks); the same reading of the deletion directory gives the
// names of its subdirectories, into `subdirectories`. The pair is left in
// hand (run.reference, run.deletion, DelPrefix); nothing of its files stays
// in memory.
void SettlePair(RunContext& run, const PairHandles& pair, const Text& shown, bool top,
                NameQueue& subdirectories);
