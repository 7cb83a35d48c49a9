#include "platform/terminal_modes.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_error.h"

TerminalModes::TerminalModes(int fd) : fd_(fd) {
  kept_ = tcgetattr(fd_, &original_) == 0;
  run_ = original_;
  // Ctrl+C typed while no line is read becomes SIGINT at the terminal, which
  // would also throw away the deleted paths printed but not shown yet.
  if (kept_ && !(original_.c_lflag & NOFLSH) && tcgetpgrp(fd_) == getpgrp()) {
    run_.c_lflag |= NOFLSH;
    held_ = true;
    Apply(run_);
  }
}

TerminalModes::~TerminalModes() {
  Restore();
  if (held_) Apply(original_);
}

// A run that went on in the background may still set the terminal back.
// Gives whether the settings were taken.
bool TerminalModes::Apply(const struct termios& settings) noexcept {
  sigset_t stop, previous;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTTOU);
  sigprocmask(SIG_BLOCK, &stop, &previous);
  int result;
  do {
    result = tcsetattr(fd_, TCSADRAIN, &settings);
  } while (result != 0 && errno == EINTR);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return result == 0;
}

void TerminalModes::EnterRaw() {
  if (!kept_ || raw_) return;
  struct termios raw = original_;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSADRAIN, not TCSAFLUSH: keys typed ahead stay for the line editor.
  if (!Apply(raw)) throw DosError(kDeviceIoError);
  raw_ = true;
}

void TerminalModes::Restore() noexcept {
  if (!raw_) return;
  Apply(run_);
  raw_ = false;
}
