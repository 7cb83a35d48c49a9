#include "platform/terminal_modes.h"

#include <cerrno>

#include "platform/dos_error.h"

TerminalModes::TerminalModes(int fd) : fd_(fd) { kept_ = tcgetattr(fd_, &original_) == 0; }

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
  int result;
  do {
    result = tcsetattr(fd_, TCSADRAIN, &raw);
  } while (result != 0 && errno == EINTR);
  if (result != 0) throw DosError(kDeviceIoError);
  raw_ = true;
}

void TerminalModes::Restore() noexcept {
  if (!raw_) return;
  int result;
  do {
    result = tcsetattr(fd_, TCSADRAIN, &original_);
  } while (result != 0 && errno == EINTR);
  raw_ = false;
}
