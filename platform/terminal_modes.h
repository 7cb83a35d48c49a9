// The settings of the keyboard's terminal: kept as they were when the run
// started, switched to raw mode (bytes as typed, no echo, no signals from
// keys, no output processing) while a line is edited or a key awaited, and
// put back on every way out.
#pragma once

#include <termios.h>

class TerminalModes {
 public:
  // Keeps the settings of `fd` when it is a terminal.
  explicit TerminalModes(int fd);
  ~TerminalModes() { Restore(); }
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // Raw mode; a terminal that refuses it is a device failure (DosError 57).
  void EnterRaw();
  // The settings kept at the start, when raw mode is on.
  void Restore() noexcept;

 private:
  int fd_;
  bool kept_ = false;
  bool raw_ = false;
  struct termios original_ = {};
};

// Raw mode for the life of the scope.
class RawModeScope {
 public:
  explicit RawModeScope(TerminalModes& modes) : modes_(modes) { modes_.EnterRaw(); }
  ~RawModeScope() { modes_.Restore(); }
  RawModeScope(const RawModeScope&) = delete;
  RawModeScope& operator=(const RawModeScope&) = delete;

 private:
  TerminalModes& modes_;
};
