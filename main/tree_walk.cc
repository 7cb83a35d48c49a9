#include "main/tree_walk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "dupes/reference_names.h"
#include "main/scan_loop.h"
#include "platform/files/dos_rules/dos_path.h"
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

// Why a subdirectory with a counterpart is not entered, as its line tells.
Text OtherMountWord() { return Tr(" [MONTAGE]"); }
Text UnreadableWord() { return Tr(" [ILLISIBLE]"); }
Text HeldWord() { return Tr(" [OCCUPÉ]"); }
Text MovedWord() { return Tr(" [DÉPLACÉ]"); }

// The names of a pair's subdirectories still to be entered, end to end,
// each after its length: their bytes and four more each.
class NameQueue : public SubdirectorySink {
 public:
  void Add(std::string_view name) override {
    const auto length = static_cast<uint32_t>(name.size());
    names_.append(reinterpret_cast<const char*>(&length), sizeof length);
    names_.append(name);
  }
  void Close() { names_.shrink_to_fit(); }
  bool Empty() const { return at_ >= names_.size(); }
  // The next name, valid as long as the queue.
  bool Next(std::string_view& name) {
    if (Empty()) return false;
    uint32_t length;
    std::memcpy(&length, names_.data() + at_, sizeof length);
    name = std::string_view(names_).substr(at_ + sizeof length, length);
    at_ += sizeof length + length;
    return true;
  }

 private:
  std::string names_;
  size_t at_ = 0;
};

// One pair of the walk: its two directories, held or closed, what marks
// them, and its subdirectories left to enter.
struct DirectoryPair {
  std::shared_ptr<HeldDirectory> reference;  // nullptr while closed
  std::shared_ptr<HeldDirectory> deletion;   // nullptr while closed
  FileIdentity reference_identity;
  FileIdentity deletion_identity;
  size_t prefix_length = 0;  // of the shown path of its files
  NameQueue subdirectories;
};

// The separator that the shown paths put after each subdirectory's name:
// the one that DelPrefix ends with.
char SeparatorOf(const Text& prefix) {
  return !prefix.empty() && prefix.back() == '/' ? '/' : '\\';
}

class TreeWalk {
 public:
  explicit TreeWalk(RunContext& run)
      : run_(run),
        top_reference_(run.reference),
        top_deletion_(run.deletion),
        top_prefix_(run.state.DelPrefix),
        prefix_(top_prefix_),
        separator_(SeparatorOf(top_prefix_)),
        open_levels_(OpenLevelsFor(run.files.DirectoriesToHold())) {}

  ~TreeWalk() {
    run_.reference = top_reference_;
    run_.deletion = top_deletion_;
    run_.state.DelPrefix = top_prefix_;
  }

  TreeWalk(const TreeWalk&) = delete;
  TreeWalk& operator=(const TreeWalk&) = delete;

  void Walk() {
    pairs_.push_back(DirectoryPair{top_reference_,
                                   top_deletion_,
                                   top_reference_->identity(),
                                   top_deletion_->identity(),
                                   prefix_.size(),
                                   {}});
    SettlePair(pairs_.back(), true);
    while (!pairs_.empty()) {
      std::string_view name;
      if (pairs_.back().subdirectories.Next(name)) {
        Enter(name);
      } else {
        Leave();
      }
    }
  }

 private:
  // The pair's files, against the names of its reference directory (the
  // top's were read at the checks); the same reading of the deletion
  // directory gives the names of its subdirectories. Nothing of the files
  // stays in memory once they are settled.
  void SettlePair(DirectoryPair& pair, bool top) {
    run_.reference = pair.reference;
    run_.deletion = pair.deletion;
    run_.state.DelPrefix = prefix_;
    if (!top) {
      run_.trash.reset();
      run_.compared_name.clear();
      run_.uncertain_name.clear();
      run_.compared = ContentComparison{};
      run_.references = ReferenceNames{};
      const std::unique_ptr<Listing> listing =
          run_.files.List(pair.reference, ListedNamesOf(run_.state.TypedRefPattern));
      ReadReferenceListing(run_.references, *listing);
    }
    SettleFiles(run_, &pair.subdirectories);
    run_.references = ReferenceNames{};
    pair.subdirectories.Close();
  }

  // The subdirectory `name` of the pair in hand, when it makes a pair.
  void Enter(std::string_view name) {
    DirectoryPair& parent = pairs_.back();
    OpenedSubdirectory reference = run_.files.OpenSubdirectory(*parent.reference, name, false);
    if (reference.outcome == SubdirectoryOutcome::kNone) return;
    Text shown = prefix_;
    shown += name;
    shown += separator_;
    if (reference.outcome != SubdirectoryOutcome::kOpened) {
      return NotEntered(shown, UnreadableWord(), true);
    }
    OpenedSubdirectory deletion = run_.files.OpenSubdirectory(*parent.deletion, name, true);
    switch (deletion.outcome) {
      case SubdirectoryOutcome::kNone: return;
      case SubdirectoryOutcome::kOtherMount: return NotEntered(shown, OtherMountWord(), false);
      case SubdirectoryOutcome::kUnreadable: return NotEntered(shown, UnreadableWord(), true);
      case SubdirectoryOutcome::kOpened: break;
    }
    if (IsNamedDirectory(*reference.directory, *deletion.directory)) return;
    const DirectoryLock deletion_lock =
        ListsOnly(run_.state) ? DirectoryLock::kShared : DirectoryLock::kExclusive;
    LockOutcome locked =
        HeldForDeletion(reference.directory->identity())
            ? LockOutcome::kLocked
            : run_.files.LockSubdirectory(*reference.directory, DirectoryLock::kShared);
    if (locked == LockOutcome::kLocked) {
      locked = run_.files.LockSubdirectory(*deletion.directory, deletion_lock);
    }
    if (locked != LockOutcome::kLocked) {
      return NotEntered(shown, locked == LockOutcome::kHeld ? HeldWord() : UnreadableWord(), true);
    }
    const FileIdentity reference_identity = reference.directory->identity();
    const FileIdentity deletion_identity = deletion.directory->identity();
    prefix_ = std::move(shown);
    pairs_.push_back(DirectoryPair{std::move(reference.directory),
                                   std::move(deletion.directory),
                                   reference_identity,
                                   deletion_identity,
                                   prefix_.size(),
                                   {}});
    CloseFarPair();
    SettlePair(pairs_.back(), false);
  }

  // One of the two named directories, or a view of it, is never entered as
  // a subdirectory: the deletion directory seen in the reference tree, the
  // reference directory in the deletion tree; nor a pair that is one
  // directory seen twice. The same rule as the checks' for the two named
  // ones.
  bool IsNamedDirectory(HeldDirectory& reference, HeldDirectory& deletion) const {
    return OneDirectory(deletion, *top_reference_) || OneDirectory(reference, *top_deletion_) ||
           OneDirectory(reference, deletion);
  }

  bool OneDirectory(HeldDirectory& first, HeldDirectory& second) const {
    return SameFile(first.identity(), second.identity()) ||
           run_.files.OneDirectoryInViews(first, second);
  }

  // Whether the directory of `identity` is one that the run holds open and
  // locked as a deletion directory: a view of it in the reference tree (a
  // bind mount) needs no lock of its own, which this very run's lock would
  // refuse.
  bool HeldForDeletion(const FileIdentity& identity) const {
    return std::ranges::any_of(pairs_, [&](const DirectoryPair& pair) {
      return pair.deletion && SameInode(pair.deletion->identity(), identity);
    });
  }

  void NotEntered(const Text& shown, const Text& why, bool failure) {
    run_.console.PrintLine(shown + why);
    if (failure) ++run_.state.UnwalkedCount;
  }

  // The handles of the pair open_levels_ above the one just entered are
  // closed; the top pair's stay open for the whole run.
  void CloseFarPair() {
    if (pairs_.size() <= open_levels_ + 1) return;
    DirectoryPair& far = pairs_[pairs_.size() - 1 - open_levels_];
    far.reference.reset();
    far.deletion.reset();
  }

  // Back to the parent of the pair in hand, opened again from it when its
  // handles were closed.
  void Leave() {
    DirectoryPair left = std::move(pairs_.back());
    pairs_.pop_back();
    if (pairs_.empty()) return;
    prefix_.resize(pairs_.back().prefix_length);
    if (!pairs_.back().deletion) Reopen(left);
  }

  // The parent pair through ".." of `below`, taken only when both are the
  // directories the walk left; otherwise a directory moved meanwhile, and
  // the walk gives up the pairs that it can no longer reach safely, up to
  // the nearest one still held, naming each that had subdirectories left.
  void Reopen(const DirectoryPair& below) {
    DirectoryPair& pair = pairs_.back();
    std::shared_ptr<HeldDirectory> reference = run_.files.OpenParent(*below.reference);
    std::shared_ptr<HeldDirectory> deletion = run_.files.OpenParent(*below.deletion);
    if (reference && deletion && SameInode(reference->identity(), pair.reference_identity) &&
        SameInode(deletion->identity(), pair.deletion_identity)) {
      pair.reference = std::move(reference);
      pair.deletion = std::move(deletion);
      return;
    }
    bool first = true;
    while (!pairs_.back().deletion) {
      if (first || !pairs_.back().subdirectories.Empty()) NotEntered(prefix_, MovedWord(), true);
      first = false;
      pairs_.pop_back();
      prefix_.resize(pairs_.back().prefix_length);
    }
  }

  RunContext& run_;
  const std::shared_ptr<HeldDirectory> top_reference_;
  const std::shared_ptr<HeldDirectory> top_deletion_;
  const Text top_prefix_;
  Text prefix_;  // the shown path of the pair in hand's files
  const char separator_;
  const size_t open_levels_;
  std::deque<DirectoryPair> pairs_;  // from the top to the pair in hand
};

}  // namespace

void WalkTrees(RunContext& run) { TreeWalk(run).Walk(); }
