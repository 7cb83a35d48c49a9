#include "main/tree_walk.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "dupes/duplicate_action.h"
#include "main/name_queue.h"
#include "main/several_pairs_walk.h"
#include "main/walk_pair.h"
#include "platform/shared/translation.h"

namespace {

// Pairs whose directories stay open above the pair in hand, at most; fewer
// when the limit of open descriptors leaves room for fewer. The handles of
// those above them are closed, so that a tree of any depth takes a bounded
// number of descriptors; the walk opens such a directory again through ".."
// of the one below it when it comes back to it, and goes on only when that
// is still the very directory it left (device and inode).
constexpr size_t kOpenLevels = 32;

// The pairs to keep open below the top when the run may hold `directories`
// besides the two named ones: room for them and for the one being entered
// while they are open, and never fewer than one.
size_t OpenLevelsFor(size_t directories) {
  const size_t pairs = directories / 2;
  return pairs <= 2 ? 1 : std::min(pairs - 1, kOpenLevels);
}

// Why the walk gives up a pair, as its line tells.
Text MovedWord() { return Tr(" [DÉPLACÉ]"); }

// One pair of the walk: its two directories, held or closed, what marks
// them, and its subdirectories left to enter.
struct DirectoryPair {
  PairHandles handles;  // both nullptr while closed
  FileIdentity reference_identity;
  FileIdentity deletion_identity;
  size_t prefix_length = 0;  // of the shown path of its files
  NameQueue subdirectories;
};

// Whether the walk may have several pairs under way at once: a run that
// does not ask, where the file system's statuses are round trips to a
// server (or where the choice of the run says so).
bool SeveralPairsAtOnce(const RunContext& run) {
  if (AsksBeforeActing(run)) return false;
  switch (run.tree_walk.width) {
    case TreeWalkWidth::kOne: return false;
    case TreeWalkWidth::kSeveral: return true;
    case TreeWalkWidth::kMeasured: break;
  }
  return run.files.StatusesAreRoundTrips(*run.reference, *run.deletion);
}

class TreeWalk {
 public:
  // The walk from `start`, whose files are shown behind `shown`; `named`
  // are the two named directories, which are never entered.
  TreeWalk(RunContext& run, PairHandles start, Text shown, PairHandles named,
           std::function<bool(const FileIdentity&)> held_elsewhere = {})
      : run_(run),
        held_elsewhere_(std::move(held_elsewhere)),
        before_{run.reference, run.deletion},
        before_prefix_(run.state.DelPrefix),
        start_(std::move(start)),
        named_(std::move(named)),
        prefix_(std::move(shown)),
        separator_(SeparatorOf(prefix_)),
        open_levels_(OpenLevelsFor(run.files.DirectoriesToHold())) {}

  // On return the run holds the pair it held before.
  ~TreeWalk() {
    run_.reference = before_.reference;
    run_.deletion = before_.deletion;
    run_.state.DelPrefix = before_prefix_;
  }

  TreeWalk(const TreeWalk&) = delete;
  TreeWalk& operator=(const TreeWalk&) = delete;

  // From the top pair, whose reference names were read at the checks. A run
  // that does not ask at its start may go on below the top with several
  // pairs at once.
  void WalkFromTop() {
    const bool several = SeveralPairsAtOnce(run_);
    Begin(true);
    if (several && !pairs_.back().subdirectories.Empty() &&
        WalkSeveralPairs(run_, start_, prefix_, pairs_.back().subdirectories, named_)) {
      return;
    }
    Go();
  }

  // From a pair entered below the top.
  void WalkBelow() {
    Begin(false);
    Go();
  }

 private:
  void Begin(bool top) {
    pairs_.push_back(DirectoryPair{
        start_, start_.reference->identity(), start_.deletion->identity(), prefix_.size(), {}});
    SettlePair(run_, start_, prefix_, top, pairs_.back().subdirectories);
  }

  void Go() {
    while (!pairs_.empty()) {
      std::string_view name;
      if (pairs_.back().subdirectories.Next(name)) {
        Enter(name);
      } else {
        Leave();
      }
    }
  }

  // The subdirectory `name` of the pair in hand, when it makes a pair.
  void Enter(std::string_view name) {
    Text shown = prefix_;
    shown += name;
    shown += separator_;
    std::optional<PairHandles> entered =
        EnterPair(run_, pairs_.back().handles, name, shown, named_,
                  [this](const FileIdentity& identity) { return HeldForDeletion(identity); });
    if (!entered) return;
    const FileIdentity reference_identity = entered->reference->identity();
    const FileIdentity deletion_identity = entered->deletion->identity();
    prefix_ = std::move(shown);
    pairs_.push_back(DirectoryPair{
        std::move(*entered), reference_identity, deletion_identity, prefix_.size(), {}});
    CloseFarPair();
    SettlePair(run_, pairs_.back().handles, prefix_, false, pairs_.back().subdirectories);
  }

  // Whether the directory of `identity` is one that the walk holds open and
  // locked as a deletion directory, above the pair being entered.
  bool HeldForDeletion(const FileIdentity& identity) const {
    return std::ranges::any_of(pairs_,
                               [&](const DirectoryPair& pair) {
                                 return pair.handles.deletion &&
                                        SameInode(pair.handles.deletion->identity(), identity);
                               }) ||
           (held_elsewhere_ && held_elsewhere_(identity));
  }

  void NotEntered(const Text& shown, const Text& why) {
    run_.console.PrintLine(shown + why);
    ++run_.state.UnwalkedCount;
  }

  // The handles of the pair open_levels_ above the one just entered are
  // closed; the starting pair's stay open for the whole walk.
  void CloseFarPair() {
    if (pairs_.size() <= open_levels_ + 1) return;
    DirectoryPair& far = pairs_[pairs_.size() - 1 - open_levels_];
    far.handles = PairHandles{};
  }

  // Back to the parent of the pair in hand, opened again from it when its
  // handles were closed.
  void Leave() {
    DirectoryPair left = std::move(pairs_.back());
    pairs_.pop_back();
    if (pairs_.empty()) return;
    prefix_.resize(pairs_.back().prefix_length);
    if (!pairs_.back().handles.deletion) Reopen(left);
  }

  // The parent pair through ".." of `below`, taken only when both are the
  // directories the walk left; otherwise a directory moved meanwhile, and
  // the walk gives up the pairs that it can no longer reach safely, up to
  // the nearest one still held, naming each that had subdirectories left.
  void Reopen(const DirectoryPair& below) {
    DirectoryPair& pair = pairs_.back();
    std::shared_ptr<HeldDirectory> reference = run_.files.OpenParent(*below.handles.reference);
    std::shared_ptr<HeldDirectory> deletion = run_.files.OpenParent(*below.handles.deletion);
    if (reference && deletion && SameInode(reference->identity(), pair.reference_identity) &&
        SameInode(deletion->identity(), pair.deletion_identity)) {
      pair.handles = PairHandles{std::move(reference), std::move(deletion)};
      return;
    }
    bool first = true;
    while (!pairs_.back().handles.deletion) {
      if (first || !pairs_.back().subdirectories.Empty()) NotEntered(prefix_, MovedWord());
      first = false;
      pairs_.pop_back();
      prefix_.resize(pairs_.back().prefix_length);
    }
  }

  RunContext& run_;
  const std::function<bool(const FileIdentity&)> held_elsewhere_;
  const PairHandles before_;
  const Text before_prefix_;
  const PairHandles start_;
  const PairHandles named_;
  Text prefix_;  // the shown path of the pair in hand's files
  const char separator_;
  const size_t open_levels_;
  std::deque<DirectoryPair> pairs_;  // from the start to the pair in hand
};

}  // namespace

void WalkTrees(RunContext& run) {
  const PairHandles top{run.reference, run.deletion};
  TreeWalk(run, top, run.state.DelPrefix, top).WalkFromTop();
}

void WalkSubtree(RunContext& run, const PairHandles& start, const Text& shown,
                 const PairHandles& named,
                 const std::function<bool(const FileIdentity&)>& held_elsewhere) {
  TreeWalk(run, start, shown, named, held_elsewhere).WalkBelow();
}
