// Break requests at random moments of long runs of the real binary: a /Y
// run over thousands of duplicates with its output in a file, and prompt
// runs at a pseudo-terminal. Each run must print "*Rupture*" and die by the
// signal, leave every reference file and every non-duplicate in place,
// delete every path it printed, delete at most one duplicate it did not
// print, and leave the terminal as it found it.
// RELIABILITY_INTERRUPTS (runs of each kind) and RELIABILITY_DUPLICATES
// (duplicates of the /Y run) make the runs more or longer.
// Runs that compare contents are broken into in the same way.
// Then stop requests while the output takes nothing (a pipe nobody reads, a
// terminal paused by Ctrl+S or never read): the run ends by the signal and
// deletes nothing more, also when the request comes just before a write that
// the output has no room for; and signals ignored when the run starts (nohup, a
// background job of a script), which leave it to finish.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/child_process.h"
#include "tests/ordinary_user.h"
#include "tests/pty_session.h"
#include "tests/temp_tree.h"

namespace {

int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : fallback;
}

std::mt19937& Random() {
  static std::mt19937 random = [] {
    const unsigned seed = static_cast<unsigned>(Setting("RELIABILITY_SEED", 0)) != 0
                              ? static_cast<unsigned>(Setting("RELIABILITY_SEED", 0))
                              : std::random_device{}();
    std::cout << "[figures] interrupt seed " << seed << "\n";
    return std::mt19937(seed);
  }();
  return random;
}

// Waits until the child has written something to `output`; false when it
// ended, or took ten seconds, before that.
bool WaitForOutput(const std::string& output, const Child& child) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  struct stat written;
  while (stat(output.c_str(), &written) != 0 || written.st_size == 0) {
    siginfo_t ended{};
    waitid(P_PID, static_cast<id_t>(child.pid()), &ended, WEXITED | WNOHANG | WNOWAIT);
    if (ended.si_pid != 0) return false;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// Sleeps a moment taken at random within the first 60% of `window`, the time
// an uninterrupted run takes, so that a signal sent then meets the run at
// work; gives the moment slept, for the messages.
std::chrono::microseconds SleepIntoTheRun(std::chrono::steady_clock::duration window) {
  const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::duration_cast<std::chrono::microseconds>(window) *
      std::uniform_real_distribution<double>(0.0, 0.6)(Random()));
  std::this_thread::sleep_for(delay);
  return delay;
}

std::string Name(const char* kind, int i) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%06d", kind, i);
  return name;
}

const int kBreakSignals[] = {SIGINT, SIGQUIT, SIGTERM};

// A reference and a deletion directory with `duplicates` names in common
// and as many names of the deletion directory's own; with `directories`,
// spread over that many subdirectories S000... of both, each name by its
// path below the two directories ("S003/D000042").
class LoadedTree {
 public:
  explicit LoadedTree(int duplicates, int directories = 0)
      : duplicates_(duplicates), directories_(directories) {
    tree_.MakeDir("ref");
    tree_.MakeDir("del");
    for (int i = 0; i < directories_; ++i) {
      tree_.MakeDir("ref/" + Name("S", i));
      tree_.MakeDir("del/" + Name("S", i));
    }
    for (int i = 0; i < duplicates_; ++i) {
      tree_.Write("ref/" + Place(i) + Name("D", i));
      tree_.Write("del/" + Place(i) + Name("D", i));
      tree_.Write("del/" + Place(i) + Name("K", i));
    }
  }

  // Makes again the duplicates that a run deleted.
  void Refill(const std::set<std::string>& gone) {
    for (const std::string& name : gone) tree_.Write("del/" + name);
  }

  std::set<std::string> Gone() const {
    const std::set<std::string> left = Left("del");
    std::set<std::string> gone;
    for (int i = 0; i < duplicates_; ++i) {
      if (!left.contains(Place(i) + Name("D", i))) gone.insert(Place(i) + Name("D", i));
    }
    return gone;
  }

  // Every reference file and every non-duplicate is there.
  void ExpectUntouched(const std::string& what) const {
    EXPECT_EQ(Left("ref").size(), static_cast<size_t>(duplicates_)) << what;
    int kept = 0;
    for (const std::string& name : Left("del")) kept += name.find('K') != std::string::npos;
    EXPECT_EQ(kept, duplicates_) << what;
  }

  const TempTree& tree() const { return tree_; }

  // Every duplicate's path as a run shows them, in the order the walk
  // meets them: the files in listing order, then each subdirectory's.
  std::vector<std::string> WalkOrder() const {
    std::vector<std::string> order;
    std::vector<std::string> subdirectories;
    for (const auto& entry : std::filesystem::directory_iterator(tree_.Path("del"))) {
      const std::string name = entry.path().filename().string();
      if (name[0] == 'D') order.push_back(name);
      if (name[0] == 'S') subdirectories.push_back(name);
    }
    for (const std::string& subdirectory : subdirectories) {
      for (const auto& entry :
           std::filesystem::directory_iterator(tree_.Path("del/" + subdirectory))) {
        const std::string name = entry.path().filename().string();
        if (name[0] == 'D') order.push_back(subdirectory + "/" + name);
      }
    }
    return order;
  }

 private:
  std::string Place(int i) const {
    return directories_ == 0 ? "" : Name("S", i % directories_) + "/";
  }

  // The files of `side`, by their paths below it.
  std::set<std::string> Left(const std::string& side) const {
    std::set<std::string> left;
    for (const std::string& name : tree_.Names(side)) {
      if (name[0] != 'S') left.insert(name);
    }
    for (int i = 0; i < directories_; ++i) {
      for (const std::string& name : tree_.Names(side + "/" + Name("S", i))) {
        left.insert(Name("S", i) + "/" + name);
      }
    }
    return left;
  }

  TempTree tree_;
  int duplicates_;
  int directories_;
};

// The names of the paths printed as deleted: whole lines "DEL\name", a
// subdirectory's separator read as "/".
std::set<std::string> PrintedPaths(const std::string& output) {
  const std::string line_end = "\n";
  std::set<std::string> printed;
  size_t start = 0;
  for (size_t end; (end = output.find(line_end, start)) != std::string::npos;
       start = end + line_end.size()) {
    std::string line = output.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t path = line.rfind("DEL\\");
    if (path != std::string::npos && line.find(' ', path) == std::string::npos) {
      std::string name = line.substr(path + 4);
      std::replace(name.begin(), name.end(), '\\', '/');
      printed.insert(name);
    }
  }
  return printed;
}

// The same paths in the order printed.
std::vector<std::string> PrintedInOrder(const std::string& output) {
  std::vector<std::string> printed;
  for (const std::string& line : Lines(output)) {
    const size_t path = line.rfind("DEL\\");
    if (path != std::string::npos && line.find(' ', path) == std::string::npos) {
      std::string name = line.substr(path + 4);
      std::replace(name.begin(), name.end(), '\\', '/');
      printed.push_back(name);
    }
  }
  return printed;
}

// Whether `part` is `whole` with some of its entries left out, in order.
bool InOrderWithin(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  auto at = whole.begin();
  for (const std::string& entry : part) {
    at = std::find(at, whole.end(), entry);
    if (at == whole.end()) return false;
    ++at;
  }
  return true;
}

// Runs `arguments` over `loaded` and breaks into each run but the first at
// a moment of its own; gives the figures' line. Each run shows what it
// deleted in the walk's order and "*Rupture*" once; with `all_shown`,
// every file it deleted.
std::string BreakDuringRunsWithoutAsking(LoadedTree& loaded,
                                         const std::vector<std::string>& arguments,
                                         const std::string& binary = DupezapPath(),
                                         bool all_shown = false) {
  const int runs = Setting("RELIABILITY_INTERRUPTS", 6);
  const std::string output = loaded.tree().Path("out");
  ChildSpec spec;
  spec.binary = binary;
  spec.arguments = arguments;
  spec.directory = loaded.tree().root();
  spec.output_file = output;

  // An uninterrupted run gives the length of the window to break into.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(RunChild(spec).exit_code, 0);
  const auto window = std::chrono::steady_clock::now() - started;
  loaded.Refill(loaded.Gone());

  int sent = 0;
  int survived = 0;
  int finished_first = 0;
  for (int run = 0; run < runs; ++run) {
    const int signal_number = kBreakSignals[run % 3];
    const std::vector<std::string> order = loaded.WalkOrder();
    unlink(output.c_str());  // what the last run wrote is no sign of this one
    Child child(spec);
    // The break monitor is in place once the banner is out.
    if (!WaitForOutput(output, child)) {
      ADD_FAILURE() << "run " << run << " wrote nothing";
      break;
    }
    const std::chrono::microseconds delay = SleepIntoTheRun(window);
    child.Signal(signal_number);
    ++sent;
    const ChildEnd end = child.Wait();
    const std::string what = "run " + std::to_string(run) + ", signal " +
                             std::to_string(signal_number) + " after " +
                             std::to_string(delay.count()) + " us";
    const std::string out = ReadFile(output);
    const std::set<std::string> gone = loaded.Gone();
    const std::set<std::string> printed = PrintedPaths(out);
    if (end.exit_code == 0) {
      ++finished_first;  // the signal came after the end
    } else {
      EXPECT_EQ(end.signal, signal_number) << what;
      EXPECT_TRUE(out.ends_with("*Rupture*"))
          << what << ": " << out.substr(out.size() - std::min<size_t>(out.size(), 40));
      EXPECT_EQ(out.find("*Rupture*"), out.size() - std::string("*Rupture*").size()) << what;
    }
    size_t unprinted = 0;
    for (const std::string& name : gone) unprinted += !printed.contains(name);
    for (const std::string& name : printed) EXPECT_TRUE(gone.contains(name)) << what << name;
    EXPECT_LE(unprinted, 1u) << what;
    if (all_shown) {
      EXPECT_EQ(unprinted, 0u) << what;
    }
    EXPECT_TRUE(InOrderWithin(PrintedInOrder(out), order)) << what;
    loaded.ExpectUntouched(what);
    if (!testing::Test::HasFailure()) ++survived;
    loaded.Refill(gone);
  }
  return std::to_string(sent) + ", survived " + std::to_string(survived) + " (" +
         std::to_string(finished_first) + " of them came after the run's end)";
}

TEST(InterruptTest, BreaksDuringLongRunsWithoutAskingKeepEveryPromise) {
  LoadedTree loaded(Setting("RELIABILITY_DUPLICATES", 3000));
  const std::string figures = BreakDuringRunsWithoutAsking(loaded, {"ref", "del", "/Y"});
  std::cout << "[figures] interrupts sent to /Y runs " << figures << "\n";
}

// The same through two trees of a hundred subdirectories, so that breaks
// also come while the walk enters and leaves them.
TEST(InterruptTest, BreaksDuringTreeRunsWithoutAskingKeepEveryPromise) {
  LoadedTree loaded(Setting("RELIABILITY_DUPLICATES", 3000), 100);
  const std::string figures =
      BreakDuringRunsWithoutAsking(loaded, {"--recursive", "ref", "del", "/Y"});
  std::cout << "[figures] interrupts sent to --recursive /Y runs " << figures << "\n";
}

// The same with several pairs under way at once, as on a network file
// system: every file deleted is shown, in the walk's order.
TEST(InterruptTest, BreaksDuringWalksOfSeveralPairsAtOnceKeepEveryPromise) {
  LoadedTree loaded(Setting("RELIABILITY_DUPLICATES", 3000), 100);
  const std::string figures = BreakDuringRunsWithoutAsking(
      loaded, {"several=8", "--recursive", "ref", "del", "/Y"}, DupezapWalksPath(), true);
  std::cout << "[figures] interrupts sent to walks of several pairs at once " << figures << "\n";
}

// After a break: the key prompt drops the keys typed during its pause, so a
// key until the run ends; a run that ended first, or a request to stop,
// which has no key prompt, is just waited for. Gives what PtySession::Wait
// gives.
int EndAfterBreak(PtySession& session, int signal_number) {
  if (signal_number == SIGTERM) return session.Wait(std::chrono::seconds(10));
  session.WaitUntil([](const std::string& output) {
    return output.find("Appuyez sur une touche") != std::string::npos ||
           output.find("fichier(s) effac") != std::string::npos ||
           output.find("fichier(s) mis à la corbeille") != std::string::npos;
  });
  if (session.output().find("Appuyez sur une touche") == std::string::npos) {
    return session.Wait(std::chrono::seconds(10));
  }
  int status = -1;
  for (int key = 0; key < 10 && status == -1; ++key) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    session.Send("x");
    status = session.Wait(std::chrono::milliseconds(300));
  }
  return status;
}

// Prompt runs at a terminal: some questions answered o, then a break as a
// signal or as a key, while a question waits or during the deletions
// without asking that T starts.
TEST(InterruptTest, BreaksAtTheTerminalRestoreItAndKeepEveryPromise) {
  const int runs = Setting("RELIABILITY_INTERRUPTS", 6);
  LoadedTree loaded(400);
  int sent = 0;
  int survived = 0;
  for (int run = 0; run < runs; ++run) {
    const int signal_number = kBreakSignals[run % 3];
    const bool after_all = run % 4 == 3;
    // A break key typed while no line is read is the terminal's own: it
    // throws away the output not yet shown, so that what was printed cannot
    // be seen. Those breaks go as signals.
    const bool as_key = run % 2 == 1 && signal_number != SIGTERM && !after_all;
    const int answered = std::uniform_int_distribution<int>(0, 4)(Random());
    PtySession session({"ref", "del"}, loaded.tree().root());
    const std::string what = "run " + std::to_string(run) + ", signal " +
                             std::to_string(signal_number) + (as_key ? " as a key" : "") +
                             (after_all ? " after T" : "") + ", " + std::to_string(answered) +
                             " answered";
    for (int question = 1; question <= answered; ++question) {
      ASSERT_TRUE(session.WaitForQuestion(question)) << what;
      session.Send("o\r");
    }
    ASSERT_TRUE(session.WaitForQuestion(answered + 1)) << what;
    if (after_all) {
      session.Send("t\r");
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(Random())));
    }
    if (as_key) {
      session.Send(signal_number == SIGINT ? "\x03" : "\x1c");
    } else {
      session.SendSignal(signal_number);
    }
    ++sent;
    const int status = EndAfterBreak(session, signal_number);
    const std::string out = session.output();
    const std::set<std::string> gone = loaded.Gone();
    if (!after_all || status != 0) {
      EXPECT_EQ(status, 128 + signal_number) << what;
      EXPECT_NE(out.find("*Rupture*"), std::string::npos) << what;
    }
    EXPECT_TRUE(SameSettings(session.initial_settings(), session.Settings())) << what;
    if (!after_all) {
      EXPECT_EQ(gone.size(), static_cast<size_t>(answered)) << what;
    }
    size_t unprinted = 0;
    const std::set<std::string> printed = PrintedPaths(out);
    for (const std::string& name : gone) {
      unprinted += !printed.contains(name);
    }
    if (after_all) {
      EXPECT_LE(unprinted, static_cast<size_t>(answered) + 1) << what;
    }
    for (const std::string& name : printed) EXPECT_TRUE(gone.contains(name)) << what << name;
    loaded.ExpectUntouched(what);
    if (!testing::Test::HasFailure()) ++survived;
    loaded.Refill(gone);
  }
  std::cout << "[figures] interrupts sent at the terminal " << sent << ", survived " << survived
            << "\n";
}

// Ctrl+C typed while the deletions without asking run, when no line is read
// and the terminal itself turns the key into the signal: the paths already
// printed must stay on the screen, so that every deletion but the last one
// at most is shown.
TEST(InterruptTest, BreakKeyWhileDeletingWithoutAskingLeavesEveryDeletionShown) {
  LoadedTree loaded(5000);
  PtySession session({"ref", "del"}, loaded.tree().root());
  ASSERT_TRUE(session.WaitForQuestion());
  session.Send("t\r");
  ASSERT_TRUE(session.WaitForCount("\nDEL\\", 200));
  // Output not read for a while stands in the terminal's queue.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  session.Send("\x03");
  EXPECT_EQ(EndAfterBreak(session, SIGINT), 128 + SIGINT);
  const std::set<std::string> gone = loaded.Gone();
  const std::set<std::string> printed = PrintedPaths(session.output());
  size_t unprinted = 0;
  for (const std::string& name : gone) unprinted += !printed.contains(name);
  EXPECT_LE(unprinted, 1u) << gone.size() << " deleted, " << printed.size() << " shown";
  EXPECT_TRUE(SameSettings(session.initial_settings(), session.Settings()));
  loaded.ExpectUntouched("Ctrl+C");
}

// The first word of /proc/PID/syscall: the number of the system call that
// the process waits in, or "running"; empty once it is gone.
std::string SystemCallOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string word;
  in >> word;
  return word;
}

// Waits until the program waits for an output that does not take its bytes
// (in a write, or in the poll that waits for the output to take them; a run
// without questions waits for nothing else): seen twice in a row a tenth of
// a second apart, with no duplicate deleted in between. Gives what the
// deletion directory holds then; nothing when the program ended, or was not
// held by its output within a minute.
std::optional<std::set<std::string>> WaitUntilHeldInAWrite(pid_t pid, const TempTree& tree) {
  const std::string write_call = std::to_string(SYS_write);
  const std::string poll_call = std::to_string(SYS_ppoll);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  std::set<std::string> before;
  bool seen = false;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string call = SystemCallOf(pid);
    if (call.empty()) return std::nullopt;
    std::set<std::string> now = tree.Names("del");
    const bool waits = call == write_call || call == poll_call;
    if (waits && seen && now == before) return now;
    seen = waits;
    before = std::move(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

// Whether `pid` has ended, waiting up to a minute: a run that a stop
// request should end at once is given far more than it needs.
bool EndsWithinAMinute(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    siginfo_t ended{};
    waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT);
    if (ended.si_pid != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// More duplicates than a pipe's or a terminal's buffer takes the paths of.
constexpr int kManyDuplicates = 20000;

// A pipe of another user (the run's own user is not the pipe's) cannot be
// opened anew by the run, which then waits for it without a descriptor of
// its own.
enum class Output { kPipeNotRead, kPipeOfAnotherUser, kTerminalPaused, kTerminalNotRead };

struct BlockedCase {
  const char* name;
  Output output;
  int signal_number;
  bool null_paths = false;  // the output carries the paths alone (--null)
};

class StopWhileOutputBlocked : public testing::TestWithParam<BlockedCase> {
 protected:
  static LoadedTree& Loaded() {
    static LoadedTree loaded(kManyDuplicates);
    return loaded;
  }
  void TearDown() override { Loaded().Refill(Loaded().Gone()); }
};

// A /Y run whose output takes nothing more, held in its write: the request
// ends it by its signal, with nothing deleted after it, the terminal's
// settings put back, and every reference file and non-duplicate in place.
TEST_P(StopWhileOutputBlocked, EndsTheRunByItsSignalAndDeletesNothingMore) {
  const auto [name, output, signal_number, null_paths] = GetParam();
  LoadedTree& loaded = Loaded();
  std::vector<std::string> arguments = {"ref", "del", "/Y"};
  if (null_paths) arguments.push_back("--null");
  if (output == Output::kPipeNotRead || output == Output::kPipeOfAnotherUser) {
    ChildSpec spec;
    spec.binary = DupezapPath();
    spec.arguments = arguments;
    spec.directory = loaded.tree().root();
    spec.out = ChildSpec::Out::kPipe;
    if (output == Output::kPipeOfAnotherUser) {
      const OrdinaryUser user = TheOrdinaryUser();
      ASSERT_EQ(chown(loaded.tree().Path("del").c_str(), user.uid, user.gid), 0);
      spec.as_ordinary_user = true;
    }
    Child child(spec);
    const std::optional<std::set<std::string>> left =
        WaitUntilHeldInAWrite(child.pid(), loaded.tree());
    ASSERT_TRUE(left) << "the run was not held by its output";
    child.Signal(signal_number);
    const bool ended = EndsWithinAMinute(child.pid());
    EXPECT_TRUE(ended) << "the run waited for its output";
    if (!ended) child.Signal(SIGKILL);
    const ChildEnd end = child.Wait();
    EXPECT_EQ(end.signal, signal_number);
    EXPECT_EQ(loaded.tree().Names("del"), *left);
  } else {
    PtySession session(arguments, loaded.tree().root());
    if (output == Output::kTerminalPaused) {
      ASSERT_TRUE(session.WaitForCount("DEL\\", 100));
      session.Send("\x13");  // Ctrl+S
    }
    const std::optional<std::set<std::string>> left =
        WaitUntilHeldInAWrite(session.pid(), loaded.tree());
    ASSERT_TRUE(left) << "the run was not held by its output";
    session.SendSignal(signal_number);
    // A paused terminal is read on: it shows nothing more all the same.
    EXPECT_EQ(session.Wait(std::chrono::minutes(1), output == Output::kTerminalPaused),
              128 + signal_number)
        << "the run waited for its output";
    EXPECT_EQ(loaded.tree().Names("del"), *left);
    EXPECT_TRUE(SameSettings(session.initial_settings(), session.Settings()));
  }
  loaded.ExpectUntouched(name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopWhileOutputBlocked,
    testing::Values(BlockedCase{"PipeTerm", Output::kPipeNotRead, SIGTERM},
                    BlockedCase{"PipeHup", Output::kPipeNotRead, SIGHUP},
                    BlockedCase{"PipeInt", Output::kPipeNotRead, SIGINT},
                    BlockedCase{"NullPipeTerm", Output::kPipeNotRead, SIGTERM, true},
                    BlockedCase{"NullPipeInt", Output::kPipeNotRead, SIGINT, true},
                    BlockedCase{"OtherUsersPipeTerm", Output::kPipeOfAnotherUser, SIGTERM},
                    BlockedCase{"PausedTerm", Output::kTerminalPaused, SIGTERM},
                    BlockedCase{"PausedHup", Output::kTerminalPaused, SIGHUP},
                    BlockedCase{"PausedInt", Output::kTerminalPaused, SIGINT},
                    BlockedCase{"UnreadTerm", Output::kTerminalNotRead, SIGTERM},
                    BlockedCase{"UnreadHup", Output::kTerminalNotRead, SIGHUP},
                    BlockedCase{"UnreadInt", Output::kTerminalNotRead, SIGINT}),
    [](const testing::TestParamInfo<BlockedCase>& info) { return std::string(info.param.name); });

struct LandedCase {
  const char* name;
  int signal_number;
  bool non_blocking;  // the output's descriptor is non-blocking: the program waits in a poll
};

class StopLandsBeforeABlockingWrite : public testing::TestWithParam<LandedCase> {
 protected:
  static LoadedTree& Loaded() {
    static LoadedTree loaded(kManyDuplicates);
    return loaded;
  }
  void TearDown() override { Loaded().Refill(Loaded().Gone()); }
};

// The request comes after the program's last look at its stop requests,
// just before the write that a pipe nobody reads has no room for: the run
// ends by its signal all the same, with nothing deleted after it, and what
// the pipe got holds each path once, each of them deleted.
TEST_P(StopLandsBeforeABlockingWrite, EndsTheRunByItsSignalAndDeletesNothingMore) {
  const auto [name, signal_number, non_blocking] = GetParam();
  LoadedTree& loaded = Loaded();
  const std::string log = loaded.tree().Path("stop.log");
  unlink(log.c_str());
  ChildSpec spec;
  spec.binary = FAULT_BINARY;
  spec.arguments = {"ref", "del", "/Y"};
  spec.directory = loaded.tree().root();
  spec.out = ChildSpec::Out::kPipe;
  spec.environment = {{"LD_PRELOAD", FAULT_PRELOAD},
                      {"DUPEZAP_FAULT_LOG", log},
                      {"DUPEZAP_STOP_SIGNAL", std::to_string(signal_number)}};
  if (non_blocking) spec.environment.emplace_back("DUPEZAP_STOP_NONBLOCKING", "1");
  Child child(spec);
  const bool ended = EndsWithinAMinute(child.pid());
  EXPECT_TRUE(ended) << "the run waited for its output";
  if (!ended) child.Signal(SIGKILL);
  std::string out;
  char buffer[65536];
  for (ssize_t got; (got = read(child.output_pipe(), buffer, sizeof buffer)) != 0;) {
    if (got > 0) out.append(buffer, static_cast<size_t>(got));
  }
  const ChildEnd end = child.Wait();
  EXPECT_EQ(end.signal, signal_number);
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(log));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto landed =
      std::find(lines.begin(), lines.end(), "signal " + std::to_string(signal_number));
  ASSERT_NE(landed, lines.end()) << "no write found the pipe full";
  for (auto line = landed; line != lines.end(); ++line) {
    EXPECT_FALSE(line->starts_with("unlink ")) << "deleted after the stop: " << *line;
  }
  const std::set<std::string> gone = loaded.Gone();
  const std::set<std::string> printed = PrintedPaths(out);
  const std::string whole_lines = out.substr(0, out.rfind('\n') + 1);
  size_t shown = 0;
  for (size_t at = 0; (at = whole_lines.find("DEL\\", at)) != std::string::npos; at += 4) ++shown;
  EXPECT_EQ(shown, printed.size()) << "a path was written twice";
  for (const std::string& path : printed) EXPECT_TRUE(gone.contains(path)) << path;
  loaded.ExpectUntouched(name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopLandsBeforeABlockingWrite,
    testing::Values(LandedCase{"Term", SIGTERM, false}, LandedCase{"Hup", SIGHUP, false},
                    LandedCase{"Int", SIGINT, false}, LandedCase{"TermInAPoll", SIGTERM, true}),
    [](const testing::TestParamInfo<LandedCase>& info) { return std::string(info.param.name); });

// The program's process under a launcher: the launcher itself once it has
// become the program (nohup), else its child (a shell's job).
pid_t ProgramUnder(pid_t launcher) {
  const std::string self = "/proc/" + std::to_string(launcher);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    char exe[4096] = {};
    if (readlink((self + "/exe").c_str(), exe, sizeof exe - 1) > 0 && exe == DupezapPath()) {
      return launcher;
    }
    std::ifstream children(self + "/task/" + std::to_string(launcher) + "/children");
    pid_t child = -1;
    if (children >> child) return child;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

struct IgnoredCase {
  const char* name;
  std::vector<std::string> launcher;  // its words, before the program's path
  std::vector<int> signals;           // what the launcher leaves ignored
};

class SignalIgnoredAtStart : public testing::TestWithParam<IgnoredCase> {};

// The signals come while the run is held by an output that nobody reads yet;
// read then, it goes on to its end as if they had never come.
TEST_P(SignalIgnoredAtStart, LeavesTheRunToFinish) {
  const IgnoredCase& ignored = GetParam();
  LoadedTree loaded(kManyDuplicates);
  ChildSpec spec;
  spec.binary = ignored.launcher[0];
  spec.arguments.assign(ignored.launcher.begin() + 1, ignored.launcher.end());
  spec.arguments.insert(spec.arguments.end(), {DupezapPath(), "ref", "del", "/Y"});
  spec.directory = loaded.tree().root();
  spec.out = ChildSpec::Out::kPipe;
  Child child(spec);
  const pid_t program = ProgramUnder(child.pid());
  ASSERT_GT(program, 0);
  ASSERT_TRUE(WaitUntilHeldInAWrite(program, loaded.tree()));
  for (int signal_number : ignored.signals) kill(program, signal_number);
  std::string out;
  char buffer[65536];
  for (ssize_t got; (got = read(child.output_pipe(), buffer, sizeof buffer)) != 0;) {
    if (got > 0) out.append(buffer, static_cast<size_t>(got));
  }
  const ChildEnd end = child.Wait();
  EXPECT_EQ(end.exit_code, 0) << "signal " << end.signal;
  EXPECT_EQ(out.find("*Rupture*"), std::string::npos);
  EXPECT_NE(out.find(std::to_string(kManyDuplicates) + " fichier(s) effac"), std::string::npos)
      << out.substr(out.size() - std::min<size_t>(out.size(), 80));
  EXPECT_EQ(loaded.Gone().size(), static_cast<size_t>(kManyDuplicates));
  loaded.ExpectUntouched(ignored.name);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalIgnoredAtStart,
                         testing::Values(IgnoredCase{"Nohup", {"/usr/bin/nohup"}, {SIGHUP}},
                                         // A shell without job control starts its background jobs
                                         // with SIGINT and SIGQUIT ignored.
                                         IgnoredCase{"BackgroundJobOfAScript",
                                                     {"/bin/sh", "-c", "\"$0\" \"$@\" & wait $!"},
                                                     {SIGINT, SIGQUIT}}),
                         [](const testing::TestParamInfo<IgnoredCase>& info) {
                           return std::string(info.param.name);
                         });

// What the trash of a tree holds: the names in files/, and the names that
// info/ has a complete info file for.
struct TrashContents {
  std::set<std::string> files;
  std::set<std::string> complete_info;
  std::set<std::string> other_info;  // incomplete, or no info file's name
};

TrashContents ReadTrash(const TempTree& tree) {
  TrashContents contents;
  if (!tree.Exists("data/Trash")) return contents;
  contents.files = tree.Names("data/Trash/files");
  const std::string suffix = ".trashinfo";
  for (const std::string& info : tree.Names("data/Trash/info")) {
    const std::string text = ReadFile(tree.Path("data/Trash/info/" + info));
    const std::string name = info.substr(0, info.size() - std::min(info.size(), suffix.size()));
    const bool complete =
        info.ends_with(suffix) && text.size() > 40 && text.starts_with("[Trash Info]\nPath=") &&
        text.ends_with("/del/" + name + "\nDeletionDate=" + text.substr(text.size() - 20, 19) +
                       "\n");
    (complete ? contents.complete_info : contents.other_info).insert(name);
  }
  return contents;
}

// Runs with --trash and without questions at a terminal (30, or
// RELIABILITY_INTERRUPTS when that is more), stopped by SIGINT or SIGTERM at
// a random moment: the trash holds only whole entries (each
// file in files/ with its complete info file, no info file alone), every
// duplicate gone is in the trash with its bytes, and every path shown went.
TEST(InterruptTest, BreaksWhileTrashingLeaveOnlyWholeEntriesInTheTrash) {
  const int runs = std::max(30, Setting("RELIABILITY_INTERRUPTS", 30));
  LoadedTree loaded(1500);
  const TempTree& tree = loaded.tree();
  tree.MakeDir("data");
  const Environment environment = {{"XDG_DATA_HOME", tree.root() + "/data"}};
  int survived = 0;
  int whole_entries = 0;
  for (int run = 0; run < runs; ++run) {
    const int signal_number = run % 2 == 0 ? SIGINT : SIGTERM;
    const std::string what =
        "run " + std::to_string(run) + ", signal " + std::to_string(signal_number);
    {
      PtySession session({"ref", "del", "/Y", "--trash"}, tree.root(), 25, 80, environment);
      ASSERT_TRUE(session.WaitFor("\nDEL\\")) << what;
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(Random())));
      session.SendSignal(signal_number);
      const int status = EndAfterBreak(session, signal_number);
      const std::string out = session.output();
      if (out.find("mis à la corbeille.") == std::string::npos) {
        EXPECT_EQ(status, 128 + signal_number) << what;
        EXPECT_NE(out.find("*Rupture*"), std::string::npos) << what;
      }
      EXPECT_TRUE(SameSettings(session.initial_settings(), session.Settings())) << what;
      const TrashContents trash = ReadTrash(tree);
      const std::set<std::string> gone = loaded.Gone();
      EXPECT_EQ(trash.files, trash.complete_info) << what;
      EXPECT_TRUE(trash.other_info.empty()) << what;
      EXPECT_EQ(trash.files, gone) << what;
      for (const std::string& name : gone) {
        EXPECT_EQ(ReadFile(tree.Path("data/Trash/files/" + name)), "") << what << name;
      }
      const std::set<std::string> printed = PrintedPaths(out);
      size_t unprinted = 0;
      for (const std::string& name : gone) unprinted += !printed.contains(name);
      for (const std::string& name : printed) EXPECT_TRUE(gone.contains(name)) << what << name;
      EXPECT_LE(unprinted, 1u) << what;
      loaded.ExpectUntouched(what);
      whole_entries += static_cast<int>(trash.files.size());
      if (!testing::Test::HasFailure()) ++survived;
      loaded.Refill(gone);
    }
    std::filesystem::remove_all(tree.Path("data/Trash"));
  }
  std::cout << "[figures] interrupts sent to /Y --trash runs at the terminal " << runs
            << ", survived " << survived << ", " << whole_entries << " whole entries checked\n";
}

// Runs with --same-content and /Y, stopped by each break signal at a random
// moment while they read and compare: the run ends by the signal after
// "*Rupture*", every path shown went, at most one more, and only copies
// whose bytes agree with their reference copies ever go.
TEST(InterruptTest, BreaksWhileComparingKeepEveryPromise) {
  const int runs = Setting("RELIABILITY_INTERRUPTS", 6);
  constexpr int kPairs = 800;
  TempTree tree;
  tree.MakeDir("ref");
  tree.MakeDir("del");
  // Pairs S agree; pairs T differ in their last byte.
  const auto contents = [](int i) {
    return std::string(48 * 1024, static_cast<char>('a' + i % 26));
  };
  for (int i = 0; i < kPairs; ++i) {
    tree.Write("ref/" + Name("S", i), contents(i));
    tree.Write("del/" + Name("S", i), contents(i));
    tree.Write("ref/" + Name("T", i), contents(i));
    tree.Write("del/" + Name("T", i), contents(i) + "x");
  }
  const auto gone = [&] {
    const std::set<std::string> left = tree.Names("del");
    std::set<std::string> names;
    for (int i = 0; i < kPairs; ++i) {
      for (const char* kind : {"S", "T"}) {
        if (!left.contains(Name(kind, i))) names.insert(Name(kind, i));
      }
    }
    return names;
  };
  const auto refill = [&](const std::set<std::string>& names) {
    for (const std::string& name : names) {
      tree.Write("del/" + name, contents(std::atoi(name.c_str() + 1)));
    }
  };
  const std::string output = tree.Path("out");
  ChildSpec spec;
  spec.binary = DupezapPath();
  spec.arguments = {"--same-content", "ref", "del", "/Y"};
  spec.directory = tree.root();
  spec.output_file = output;
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(RunChild(spec).exit_code, 0);
  const auto window = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(gone().size(), static_cast<size_t>(kPairs));
  refill(gone());

  int survived = 0;
  for (int run = 0; run < runs; ++run) {
    const int signal_number = kBreakSignals[run % 3];
    unlink(output.c_str());
    Child child(spec);
    ASSERT_TRUE(WaitForOutput(output, child)) << "run " << run << " wrote nothing";
    const std::chrono::microseconds delay = SleepIntoTheRun(window);
    child.Signal(signal_number);
    const ChildEnd end = child.Wait();
    const std::string what = "run " + std::to_string(run) + ", signal " +
                             std::to_string(signal_number) + " after " +
                             std::to_string(delay.count()) + " us";
    const std::string out = ReadFile(output);
    if (end.exit_code != 0) {
      EXPECT_EQ(end.signal, signal_number) << what;
      EXPECT_TRUE(out.ends_with("*Rupture*")) << what;
    }
    const std::set<std::string> went = gone();
    const std::set<std::string> printed = PrintedPaths(out);
    size_t unprinted = 0;
    for (const std::string& name : went) {
      EXPECT_EQ(name[0], 'S') << what << name;
      unprinted += !printed.contains(name);
    }
    for (const std::string& name : printed) EXPECT_TRUE(went.contains(name)) << what << name;
    EXPECT_LE(unprinted, 1u) << what;
    EXPECT_EQ(tree.Names("ref").size(), static_cast<size_t>(2 * kPairs)) << what;
    if (!testing::Test::HasFailure()) ++survived;
    refill(went);
  }
  std::cout << "[figures] interrupts sent to runs comparing contents " << runs << ", survived "
            << survived << "\n";
}

}  // namespace
