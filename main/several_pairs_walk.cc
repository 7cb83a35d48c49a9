#include "main/several_pairs_walk.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "main/tree_walk.h"
#include "platform/console/console.h"
#include "platform/shared/break_monitor.h"
#include "platform/shared/break_request.h"
#include "platform/shared/dos_error.h"
#include "platform/shared/work_stopped.h"

namespace {

// Pairs under way at once where the run does not choose: what the
// measurements on a network file system found best (bench/RESULTS.md).
constexpr int kPairsAtOnce = 16;

// Pairs held open at most besides those under way: a pair stays held while
// subdirectories of it are left to start. Once that many are held, only
// the pair that the output waits for starts, and it walks the tree below
// it pair by pair, which holds a bounded number of directories of its own:
// a tree of any width and depth fits in the descriptors of a process.
constexpr size_t kHeldPairs = 48;

// The pairs' worth of descriptors that a thread takes (the pair it works,
// its listing, a trash, the two files of a comparison), and that the one
// tree walked pair by pair takes at most (its open levels and the one
// being entered): the walk has as many threads, and holds as many pairs,
// as the run's limit of descriptors leaves room for.
constexpr size_t kPairsPerThread = 5;
constexpr size_t kPairsOfASubtree = 34;

// The lines recorded and not yet shown are files removed that the user
// does not see yet: when the output stops taking lines and the run is then
// stopped, they are lost with the run. So the threads go only a little
// ahead of the output, about as far as the walk pair by pair goes with its
// block of held-back output.
//
// Bytes of lines not yet shown, in all (recorded, or taken by the output
// and not yet written): beyond it no pair starts but the one that the output
// waits for, and a pair under way waits at its next line (unless every
// other thread waits so, and the pair that the output waits for could find
// none to work it).
constexpr size_t kHeldBackBytes = 32 << 10;

// Bytes of lines that one pair records before it waits to be the one shown,
// at its next line (on the same condition).
constexpr size_t kPairHeldBackBytes = 4 << 10;

// Bytes of lines of the pair that the output is at, recorded or taken and
// not yet written, beyond which its thread waits for the output at its next
// line: an output that takes nothing holds it as it holds the walk pair by
// pair.
constexpr size_t kFrontHeldBackBytes = 4 << 10;

// What the summary adds up of a pair: every count of RunState.
struct Counts {
  int64_t deleted = 0;
  int64_t errors = 0;
  int64_t listed = 0;
  int64_t different = 0;
  int64_t uncompared = 0;
  int64_t unwalked = 0;
  int64_t uncertain = 0;

  // Takes the counts out of `state`, which then counts from zero.
  static Counts TakenFrom(RunState& state) {
    const Counts counts{state.DeletedCount,   state.ErrorCount,      state.ListedCount,
                        state.DifferentCount, state.UncomparedCount, state.UnwalkedCount,
                        state.UncertainCount};
    state.DeletedCount = state.ErrorCount = state.ListedCount = 0;
    state.DifferentCount = state.UncomparedCount = state.UnwalkedCount = 0;
    state.UncertainCount = 0;
    return counts;
  }

  void AddTo(RunState& state) const {
    state.DeletedCount += deleted;
    state.ErrorCount += errors;
    state.ListedCount += listed;
    state.DifferentCount += different;
    state.UncomparedCount += uncompared;
    state.UnwalkedCount += unwalked;
    state.UncertainCount += uncertain;
  }
};

enum class Outcome { kUnderWay, kDone, kStopped, kFailed };

// What a pair shows of one file or subdirectory: a line, or with --null a
// file's host path, with the line that a removed file is shown on when the
// output does not take its path.
struct Shown {
  Text line;
  Text path;
  bool as_path = false;

  size_t Bytes() const { return line.size() + path.size(); }
};

// The deletion directories that the walk holds open and locked, in any
// pair: a reference directory that is one of them (a bind mount of it in
// the reference tree) takes no lock of its own, which the run's own would
// refuse. That holds one that the walk pair by pair holds then (above the
// pair being entered) and one it no longer holds; the lock of the latter
// refuses nothing either, as long as the run has it.
class DeletionsHeld {
 public:
  // Marks the deletion directory of `pair` held for as long as the mark is,
  // which must outlast the pair's handles.
  std::shared_ptr<void> Mark(const PairHandles& pair) {
    const FileIdentity identity = pair.deletion->identity();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      identities_.push_back(identity);
    }
    return std::shared_ptr<void>(nullptr, [this, identity](void*) { Unmark(identity); });
  }

  bool Holds(const FileIdentity& identity) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::ranges::any_of(identities_,
                               [&](const FileIdentity& held) { return SameInode(held, identity); });
  }

 private:
  void Unmark(const FileIdentity& identity) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto held = std::ranges::find_if(
        identities_, [&](const FileIdentity& one) { return SameInode(one, identity); });
    if (held != identities_.end()) identities_.erase(held);
  }

  std::mutex mutex_;
  std::vector<FileIdentity> identities_;
};

// A pair's directories, held, with the mark that they are held: the
// handles go first, then the mark.
struct HeldPair {
  std::shared_ptr<void> mark;
  PairHandles handles;
};

// One pair of the walk (the top's is the root), with what its thread
// recorded, and its subdirectories, which are pairs of their own once
// started.
struct Node {
  // Its place in the walk: its index among its parent's subdirectories,
  // and its parent's, up to the top's.
  std::vector<uint32_t> path;
  std::string name;
  Text prefix;  // the path that its files' paths start with
  // Held while subdirectories of it are left to start.
  HeldPair held;
  bool whole_subtree = false;  // its thread walks the tree below it too

  Outcome outcome = Outcome::kUnderWay;
  std::vector<Shown> lines;  // recorded, not yet shown
  size_t line_bytes = 0;
  Counts counts;
  std::exception_ptr failure;
  bool next_shown = false;  // the output is at this pair: its lines go out as they come
  bool shown = false;       // its own lines are all out

  NameQueue subdirectories;
  uint32_t started = 0;                         // of its subdirectories, in listing order
  uint32_t shown_children = 0;                  // of those, how many are shown with all below them
  std::vector<std::unique_ptr<Node>> children;  // those started
};

// The pairs with subdirectories left to start, by the walk's order of the
// next one each: the first is the first in the walk of all pairs not
// started.
struct NextSubdirectoryFirst {
  bool operator()(const Node* a, const Node* b) const {
    const size_t common = std::min(a->path.size(), b->path.size());
    for (size_t i = 0; i < common; ++i) {
      if (a->path[i] != b->path[i]) return a->path[i] < b->path[i];
    }
    if (a->path.size() == b->path.size()) return a->started < b->started;
    // One is below the other: a pair's next subdirectory against one that
    // stands below a subdirectory of it already started, or after it.
    if (a->path.size() < b->path.size()) return a->started < b->path[common];
    return a->path[common] < b->started;
  }
};

// Makes a thread that takes no signal: every signal is the main thread's.
std::thread ThreadWithoutSignals(std::function<void()> body) {
  sigset_t every_signal;
  sigset_t before;
  sigfillset(&every_signal);
  pthread_sigmask(SIG_SETMASK, &every_signal, &before);
  try {
    std::thread thread(std::move(body));
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return thread;
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    throw;
  }
}

class SeveralPairsWalk;

// The console of a thread's pair: its lines are recorded, for the main
// thread to show. Each line is a check point, after it is recorded. No
// other call is made by a run that does not ask.
class RecordingConsole : public Console {
 public:
  explicit RecordingConsole(SeveralPairsWalk& walk) : walk_(walk) {}
  // The run whose duplicate in hand the paths are written for.
  void ShowFor(const RunState& state) { state_ = &state; }
  void Into(Node* node) { node_ = node; }

  void PrintLine(const Text& text) override;
  // The path of the duplicate in hand (CurrentName), which is always the
  // one a path is written for.
  bool WriteListedPath(const Text& path) override;
  void SetApartFromListedPaths() override { throw DosError(kIllegalFunctionCall); }
  void ProbeListedPathsOutput() override { throw DosError(kIllegalFunctionCall); }
  void Write(const Text&) override { throw DosError(kIllegalFunctionCall); }
  void Flush() override {}
  int CursorRow() override { throw DosError(kIllegalFunctionCall); }
  int ScreenWidth() override { throw DosError(kIllegalFunctionCall); }
  int ColumnsOnLastRow(const Text&) override { throw DosError(kIllegalFunctionCall); }
  void MoveCursor(int, int) override { throw DosError(kIllegalFunctionCall); }
  Text ReadLine(const Text&) override { throw DosError(kIllegalFunctionCall); }
  bool OutputRedirected() override { throw DosError(kIllegalFunctionCall); }
  bool InputRedirected() override { throw DosError(kIllegalFunctionCall); }
  void WaitForKey() override { throw DosError(kIllegalFunctionCall); }
  void WriteLastResort(const Text&) noexcept override {}

 private:
  SeveralPairsWalk& walk_;
  const RunState* state_ = nullptr;
  Node* node_ = nullptr;
};

class SeveralPairsWalk {
 public:
  SeveralPairsWalk(RunContext& run, const PairHandles& top, const Text& shown,
                   const PairHandles& named)
      : run_(run), named_(named), separator_(SeparatorOf(shown)), state_(run.state) {
    Counts::TakenFrom(state_);
    const size_t room = std::min(run.files.DirectoriesToHold(), size_t{1} << 20) / 2;
    const size_t wanted = run.tree_walk.pairs > 0 ? run.tree_walk.pairs : kPairsAtOnce;
    threads_wanted_ = static_cast<int>(std::min(
        wanted, room > kPairsOfASubtree ? (room - kPairsOfASubtree) / (kPairsPerThread + 1) : 0));
    held_at_most_ =
        std::min(kHeldPairs,
                 room - kPairsOfASubtree - kPairsPerThread * static_cast<size_t>(threads_wanted_));
    top_mark_ = deletions_.Mark(top);
    root_ = std::make_unique<Node>();
    root_->prefix = shown;
    root_->held.handles = top;
    root_->outcome = Outcome::kDone;
    root_->shown = true;
  }

  ~SeveralPairsWalk() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      StopLocked();
    }
    for (std::thread& thread : threads_) thread.join();
    if (wake_fd_ >= 0) close(wake_fd_);
  }

  SeveralPairsWalk(const SeveralPairsWalk&) = delete;
  SeveralPairsWalk& operator=(const SeveralPairsWalk&) = delete;

  // False when no thread could be started; `subdirectories` are then left.
  bool Walk(NameQueue& subdirectories) {
    if (threads_wanted_ < 2) return false;  // no room for them: pair by pair
    wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd_ < 0) return false;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      root_->subdirectories = std::move(subdirectories);
      held_ = 1;
      ready_.insert(root_.get());
    }
    front_.push_back(root_.get());
    StartThreads();
    if (threads_.empty()) {
      subdirectories = std::move(root_->subdirectories);
      return false;
    }
    ShowAsTheyCome();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = stopping_;
      StopLocked();  // the threads end
    }
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    if (!stopped_) return true;
    ShowTheRest();
    if (failure_) std::rethrow_exception(failure_);
    if (break_) throw *break_;
    // A thread stopped at a break request that the main thread has not
    // taken yet: it is taken here (nothing else takes it meanwhile, so that
    // the last line only stands for what cannot be).
    CheckBreak();
    throw BreakRequest(SIGINT);
  }

  // A line of the pair `node`, from its thread.
  void Record(Node& node, Shown shown) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      node.line_bytes += shown.Bytes();
      held_back_bytes_ += shown.Bytes();
      node.lines.push_back(std::move(shown));
      if (node.next_shown) {
        WakeMainLocked();
        work_.wait(lock, [&] {
          return node.line_bytes + in_output_bytes_ < kFrontHeldBackBytes || stopping_;
        });
      } else if ((node.line_bytes >= kPairHeldBackBytes ||
                  held_back_bytes_ + in_output_bytes_ >= kHeldBackBytes) &&
                 waiting_ + 1 < threads_started_) {
        ++waiting_;
        work_.wait(lock, [&] {
          return node.next_shown || stopping_ ||
                 (node.line_bytes < kPairHeldBackBytes &&
                  held_back_bytes_ + in_output_bytes_ < kHeldBackBytes);
        });
        --waiting_;
      }
    }
    CheckBreak();  // every line is a check point, once it is recorded
  }

 private:
  void StartThreads() {
    for (int i = 0; i < threads_wanted_; ++i) {
      try {
        threads_.push_back(ThreadWithoutSignals([this] { Work(); }));
      } catch (const std::system_error&) {
        break;  // the threads made so far do the walk
      }
      const std::lock_guard<std::mutex> lock(mutex_);
      ++threads_started_;
    }
  }

  // ---- the threads that work the pairs ----

  // A failure outside the pairs' own work (storage that runs out) stops
  // the walk as theirs do.
  void Work() {
    try {
      WorkPairs();
    } catch (...) {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_ && !break_) failure_ = std::current_exception();
      StopLocked();
      WakeMainLocked();
    }
  }

  void WorkPairs() {
    const StopsAtCheckPoints stops(stop_);
    RecordingConsole console(*this);
    RunContext context(run_.files, console);
    context.state = state_;
    console.ShowFor(context.state);
    context.options = run_.options;
    context.tree_walk = run_.tree_walk;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      Node* parent = nullptr;
      work_.wait(lock, [&] {
        if (stopping_ || (ready_.empty() && under_way_ == 0)) return true;
        parent = Startable();
        return parent != nullptr;
      });
      if (parent == nullptr) {
        work_.notify_all();  // the others end as well
        return;
      }
      HeldPair from = parent->held;
      Node& node = Start(*parent);
      lock.unlock();
      console.Into(&node);
      std::optional<HeldPair> entered;
      Outcome outcome = Outcome::kDone;
      std::exception_ptr failure;
      try {
        entered = Settle(context, node, from.handles);
      } catch (const WorkStopped&) {
        outcome = Outcome::kStopped;
      } catch (...) {
        outcome = Outcome::kFailed;
        failure = std::current_exception();
      }
      from.handles = PairHandles{};
      from.mark.reset();
      context.reference.reset();
      context.deletion.reset();
      context.trash.reset();
      const Counts counts = Counts::TakenFrom(context.state);
      lock.lock();
      Finish(node, outcome, failure, counts, std::move(entered));
    }
  }

  // The pair to start next, when one may start: the first of the walk not
  // started; unless too much is held, then only when the output waits for
  // it.
  Node* Startable() const {
    if (ready_.empty()) return nullptr;
    Node* parent = *ready_.begin();
    if (parent == output_waits_below_) return parent;
    if (held_ >= held_at_most_ || held_back_bytes_ + in_output_bytes_ >= kHeldBackBytes) {
      return nullptr;
    }
    return parent;
  }

  Node& Start(Node& parent) {
    ready_.erase(&parent);
    std::string_view name;
    parent.subdirectories.Next(name);
    auto node = std::make_unique<Node>();
    node->path = parent.path;
    node->path.push_back(parent.started);
    node->name = name;
    node->prefix = parent.prefix;
    node->prefix += name;
    node->prefix += separator_;
    node->whole_subtree = held_ >= held_at_most_;
    ++parent.started;
    if (parent.started < parent.subdirectories.Count()) {
      ready_.insert(&parent);
    } else {
      parent.held.handles = PairHandles{};
      parent.held.mark.reset();
      --held_;
    }
    ++held_;
    ++under_way_;
    Node& started = *node;
    parent.children.push_back(std::move(node));
    return started;
  }

  // Enters the pair of `node` below `from` and settles it; gives it held,
  // for its subdirectories.
  std::optional<HeldPair> Settle(RunContext& context, Node& node, const PairHandles& from) {
    const auto held_for_deletion = [this](const FileIdentity& identity) {
      return deletions_.Holds(identity);
    };
    std::optional<PairHandles> entered =
        EnterPair(context, from, node.name, node.prefix, named_, held_for_deletion);
    if (!entered) return std::nullopt;
    HeldPair held{deletions_.Mark(*entered), std::move(*entered)};
    if (node.whole_subtree) {
      WalkSubtree(context, held.handles, node.prefix, named_, held_for_deletion);
      return std::nullopt;
    }
    SettlePair(context, held.handles, node.prefix, false, node.subdirectories);
    return held;
  }

  void Finish(Node& node, Outcome outcome, std::exception_ptr failure, const Counts& counts,
              std::optional<HeldPair> entered) {
    node.outcome = outcome;
    node.counts = counts;
    --under_way_;
    if (outcome == Outcome::kFailed && !failure_ && !break_) failure_ = failure;
    if (outcome != Outcome::kDone) StopLocked();
    if (outcome == Outcome::kDone && entered && node.subdirectories.Count() > 0) {
      node.held = std::move(*entered);
      ready_.insert(&node);
    } else {
      if (entered) entered->handles = PairHandles{};  // before the mark
      --held_;
    }
    WakeMainLocked();
    work_.notify_all();
  }

  // ---- the main thread, which shows what they recorded ----

  // Shows the pairs' lines in the walk's order as they come, until all are
  // shown or the walk stops.
  void ShowAsTheyCome() {
    std::vector<Shown> lines;
    for (;;) {
      bool moved;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        moved = Advance(lines);
        if (front_.empty() && lines.empty()) return;
      }
      for (const Shown& shown : lines) Show(shown);
      lines.clear();
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        in_output_bytes_ = 0;
        work_.notify_all();  // room for the threads' lines again
      }
      if (!moved) WaitForChange();
    }
  }

  // Takes the lines that can be shown now, from the pair where the output
  // stands, and moves on through the pairs done; gives whether anything
  // moved.
  bool Advance(std::vector<Shown>& lines) {
    changed_ = false;
    output_waits_below_ = nullptr;
    bool moved = false;
    while (!front_.empty()) {
      Node& node = *front_.back();
      if (!node.shown) {
        if (!node.next_shown) {
          node.next_shown = true;
          work_.notify_all();  // its thread may wait for it
        }
        TakeLines(node, lines);
        if (node.outcome == Outcome::kUnderWay) return moved || !lines.empty();
        node.counts.AddTo(run_.state);
        node.shown = true;
        moved = true;
      }
      if (node.shown_children < node.children.size()) {
        front_.push_back(node.children[node.shown_children].get());
        continue;
      }
      if (node.shown_children < node.subdirectories.Count()) {
        // The next subdirectory is not started yet.
        output_waits_below_ = &node;
        work_.notify_all();
        return moved || !lines.empty();
      }
      front_.pop_back();
      if (!front_.empty()) {
        Node& parent = *front_.back();
        parent.children[parent.shown_children].reset();
        ++parent.shown_children;
      }
      moved = true;
    }
    return true;
  }

  void TakeLines(Node& node, std::vector<Shown>& lines) {
    if (node.lines.empty()) return;
    if (lines.empty()) {
      lines.swap(node.lines);
    } else {
      for (Shown& shown : node.lines) lines.push_back(std::move(shown));
      node.lines.clear();
    }
    held_back_bytes_ -= node.line_bytes;
    in_output_bytes_ += node.line_bytes;
    node.line_bytes = 0;
  }

  // Waits for a thread to record or finish something, or for a break
  // request, which is taken here.
  void WaitForChange() {
    const BreaksHeld held;
    try {
      CheckBreak();
    } catch (const BreakRequest& request) {
      NoteBreak(request);
      return;
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (changed_ || stopping_) return;
      main_waits_ = true;
    }
    struct pollfd wake = {wake_fd_, POLLIN, 0};
    held.Poll(&wake, 1, -1);
    uint64_t count;
    while (read(wake_fd_, &count, sizeof count) > 0) {
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    main_waits_ = false;
  }

  void WakeMainLocked() {
    changed_ = true;
    if (!main_waits_) return;
    main_waits_ = false;
    const uint64_t one = 1;
    (void)!write(wake_fd_, &one, sizeof one);
  }

  // Shows what a pair recorded of one file. A break that comes just then is
  // acted on once it is out, as the walk pair by pair does; a failure of
  // the output stops the walk, and nothing more is shown.
  void Show(const Shown& shown) {
    if (gave_up_) return;
    if (shown.as_path && ShowPath(shown)) return;
    try {
      run_.console.PrintLine(shown.line);
      return;
    } catch (const BreakRequest& request) {
      NoteBreak(request);
    } catch (...) {
      NoteFailure(std::current_exception());
      gave_up_ = true;
      return;
    }
    try {
      run_.console.PrintLine(shown.line);
    } catch (...) {
      gave_up_ = true;  // the walk ends on the break all the same
    }
  }

  // A host path followed by a NUL (--null); false when it is a removed
  // file's that the output did not take, whose line is then shown instead,
  // as the walk pair by pair shows it.
  bool ShowPath(const Shown& shown) {
    const bool listed = ListsOnly(run_.state);
    try {
      return run_.console.WriteListedPath(shown.path) || listed;
    } catch (const BreakRequest& request) {
      NoteBreak(request);  // the path is out
      return true;
    } catch (...) {
      NoteFailure(std::current_exception());
      if (!listed) {
        try {
          run_.console.PrintLine(shown.line);
        } catch (...) {
          // The failure of the output goes on all the same.
        }
      }
      gave_up_ = true;
      return true;
    }
  }

  void NoteBreak(const BreakRequest& request) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_ && !break_) break_ = request;
    StopLocked();
  }

  void NoteFailure(std::exception_ptr failure) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_ && !break_) failure_ = std::move(failure);
    StopLocked();
  }

  void StopLocked() {
    if (!stopping_) {
      stopping_ = true;
      stop_.store(true, std::memory_order_release);
    }
    work_.notify_all();
  }

  // Once every thread has ended after a stop: the lines of every pair
  // started, in the walk's order.
  void ShowTheRest() {
    std::vector<Shown> lines;
    while (!front_.empty()) {
      Node& node = *front_.back();
      if (!node.shown) {
        TakeLines(node, lines);
        for (const Shown& shown : lines) Show(shown);
        lines.clear();
        node.shown = true;
      }
      if (node.shown_children < node.children.size()) {
        front_.push_back(node.children[node.shown_children].get());
        continue;
      }
      front_.pop_back();
      if (!front_.empty()) {
        Node& parent = *front_.back();
        parent.children[parent.shown_children].reset();
        ++parent.shown_children;
      }
    }
  }

  RunContext& run_;
  const PairHandles named_;
  const char separator_;
  int threads_wanted_;
  size_t held_at_most_;
  // The run's state as each thread starts from it, counting from zero: the
  // main thread adds up the counts into the run's own meanwhile.
  RunState state_;
  DeletionsHeld deletions_;
  std::shared_ptr<void> top_mark_;  // the top's deletion directory, held for the whole run
  std::unique_ptr<Node> root_;
  std::vector<std::thread> threads_;
  int wake_fd_ = -1;
  std::atomic<bool> stop_ = false;  // what the threads' check points look at

  // The main thread's own: from the pair where the output stands up to the
  // top, each the parent of the one after it.
  std::vector<Node*> front_;
  bool stopped_ = false;
  bool gave_up_ = false;  // the output failed: nothing more is shown

  std::mutex mutex_;  // over all below, and each node's fields but its
                      // subdirectories while its thread settles it
  std::condition_variable work_;
  std::set<Node*, NextSubdirectoryFirst> ready_;
  Node* output_waits_below_ = nullptr;  // the output waits for its next subdirectory
  size_t held_ = 0;
  size_t held_back_bytes_ = 0;
  size_t in_output_bytes_ = 0;  // taken by the main thread, not yet all written
  int threads_started_ = 0;
  int under_way_ = 0;
  int waiting_ = 0;  // threads whose pair waits to be shown
  bool stopping_ = false;
  bool changed_ = false;
  bool main_waits_ = false;
  std::exception_ptr failure_;
  std::optional<BreakRequest> break_;
};

void RecordingConsole::PrintLine(const Text& text) { walk_.Record(*node_, Shown{text, {}, false}); }

bool RecordingConsole::WriteListedPath(const Text& path) {
  walk_.Record(*node_, Shown{state_->CurrentName, path, true});
  return true;
}

}  // namespace

bool WalkSeveralPairs(RunContext& run, const PairHandles& top, const Text& shown,
                      NameQueue& subdirectories, const PairHandles& named) {
  return SeveralPairsWalk(run, top, shown, named).Walk(subdirectories);
}
