#include "platform/console/terminal_modes.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/shared/break_monitor.h"
#include "platform/shared/dos_error.h"

namespace {

// The settings that the program wants the terminal to hold.
enum Wanted : sig_atomic_t { kStartSettings, kRunSettings, kRawSettings };

// What the stop and continue handlers need. The main flow changes it only
// while those signals are held (see Held), or before they are handled.
struct Terminal {
  int fd = -1;
  // The start's settings are those of the first moment in the foreground: a
  // run started in the background finds the shell's settings of the moment.
  bool start_final = false;
  struct termios start = {};
  struct termios run = {};
  struct termios raw = {};
};
Terminal terminal;
volatile sig_atomic_t wanted = kStartSettings;
volatile sig_atomic_t applied = 0;  // the terminal holds settings of the program's
volatile sig_atomic_t continued = 0;

struct sigaction previous_stop = {};
bool stop_handled = false;  // SIGTSTP was not ignored at the start
struct sigaction previous_continue = {};
struct sigaction stop_action = {};

void MakeRunAndRaw() {
  terminal.run = terminal.start;
  terminal.run.c_lflag |= NOFLSH;
  terminal.run.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  struct termios& raw = terminal.raw;
  raw = terminal.start;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
}

// The functions below are safe in a signal handler.

bool InForeground() { return tcgetpgrp(terminal.fd) == getpgrp(); }

// TCSADRAIN, not TCSAFLUSH: keys typed ahead stay for the line editor. Once
// a break has been noticed the run is ending and does not wait for output
// that a terminal paused by Ctrl+S may never send: TCSANOW (the output is
// already processed, so settings put in place early change nothing of it).
// SIGTTOU must be held, so that a run gone to the background may still give
// the terminal back.
bool Set(const struct termios& settings) {
  int result;
  do {
    result = tcsetattr(terminal.fd, BreakNoticed() ? TCSANOW : TCSADRAIN, &settings);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// Puts the settings that the program wants on the terminal, when it runs in
// the terminal's foreground; gives whether the terminal took them.
bool TakeTerminal() {
  if (wanted == kStartSettings || !InForeground()) return true;
  if (!terminal.start_final) {
    if (tcgetattr(terminal.fd, &terminal.start) != 0) return false;
    terminal.start_final = true;
    MakeRunAndRaw();
  }
  const bool taken = Set(wanted == kRawSettings ? terminal.raw : terminal.run);
  if (taken) applied = 1;
  return taken;
}

void GiveTerminalBack() {
  if (applied) Set(terminal.start);
  applied = 0;
}

// SIGTSTP: the terminal goes back to the shell as it was at the start, then
// the program stops as it would without this handler; when it goes on (or
// the stop was discarded, where no shell could continue it), it takes its
// settings back.
extern "C" void StopWithTerminalGivenBack(int) {
  const int saved_errno = errno;
  GiveTerminalBack();
  struct sigaction stop_by_default = {};
  stop_by_default.sa_handler = SIG_DFL;
  sigemptyset(&stop_by_default.sa_mask);
  sigaction(SIGTSTP, &stop_by_default, nullptr);
  raise(SIGTSTP);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigset_t held;
  sigprocmask(SIG_UNBLOCK, &stop, &held);  // stops here
  sigprocmask(SIG_SETMASK, &held, nullptr);
  sigaction(SIGTSTP, &stop_action, nullptr);
  TakeTerminal();
  errno = saved_errno;
}

// SIGCONT, also after a stop that no handler sees (SIGSTOP, SIGTTIN).
extern "C" void GoOnWithTerminalTaken(int) {
  const int saved_errno = errno;
  TakeTerminal();
  continued = 1;
  errno = saved_errno;
}

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTSTP);
  sigaddset(&signals, SIGCONT);
  sigaddset(&signals, SIGTTOU);
  return signals;
}

// Holds the stop and continue signals (and SIGTTOU) for its life, so that
// the main flow and the handlers never change the settings at once.
class Held {
 public:
  Held() {
    const sigset_t signals = StopSignals();
    sigprocmask(SIG_BLOCK, &signals, &outside_);
  }
  ~Held() { sigprocmask(SIG_SETMASK, &outside_, nullptr); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  sigset_t outside_;
};

// Gives whether the terminal took the settings, or will take them once the
// program is in the foreground.
bool Want(Wanted settings) {
  Held held;
  wanted = settings;
  return TakeTerminal();
}

}  // namespace

TerminalModes::TerminalModes(int fd) {
  terminal = Terminal{};
  terminal.fd = fd;
  kept_ = tcgetattr(fd, &terminal.start) == 0;
  if (!kept_) return;
  terminal.start_final = InForeground();
  MakeRunAndRaw();
  applied = 0;
  continued = 0;
  stop_action.sa_handler = StopWithTerminalGivenBack;
  stop_action.sa_mask = StopSignals();
  stop_action.sa_flags = SA_RESTART;
  struct sigaction continue_action = {};
  continue_action.sa_handler = GoOnWithTerminalTaken;
  continue_action.sa_mask = StopSignals();
  continue_action.sa_flags = 0;  // a wait for a key ends, to show the line again
  // A stop key that the program was started with ignored stays ignored.
  sigaction(SIGTSTP, nullptr, &previous_stop);
  stop_handled = previous_stop.sa_handler != SIG_IGN;
  if (stop_handled) sigaction(SIGTSTP, &stop_action, nullptr);
  sigaction(SIGCONT, &continue_action, &previous_continue);
  Want(kRunSettings);
}

TerminalModes::~TerminalModes() {
  if (!kept_) return;
  {
    Held held;
    wanted = kStartSettings;
    GiveTerminalBack();
    if (stop_handled) sigaction(SIGTSTP, &previous_stop, nullptr);
    sigaction(SIGCONT, &previous_continue, nullptr);
  }
  terminal.fd = -1;
}

void TerminalModes::EnterRaw() {
  if (!kept_ || wanted == kRawSettings) return;
  if (!Want(kRawSettings)) {
    Want(kRunSettings);
    throw DosError(kDeviceIoError);
  }
}

void TerminalModes::Restore() noexcept {
  if (wanted == kRawSettings) Want(kRunSettings);
}

bool TerminalModes::InForeground() const { return kept_ && ::InForeground(); }

void TerminalModes::StopInBackground() const {
  if (!kept_ || ::InForeground()) return;
  struct sigaction action = {};
  sigaction(SIGTTIN, nullptr, &action);
  sigset_t blocked;
  sigprocmask(SIG_BLOCK, nullptr, &blocked);
  if (action.sa_handler != SIG_DFL || sigismember(&blocked, SIGTTIN)) return;
  kill(0, SIGTTIN);
}

bool TerminalModes::TakeContinued() {
  const bool noted = continued != 0;
  continued = 0;
  return noted;
}

bool TerminalModes::ContinueNoted() { return continued != 0; }
