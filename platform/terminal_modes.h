// The settings of the keyboard's terminal: kept as they were when the run
// started, switched to raw mode (bytes as typed, no echo, no signals from
// keys, no output processing) while a line is edited or a key awaited, and
// put back on every way out. For the run, a break key that the terminal
// turns into a signal leaves the output not yet shown in place (NOFLSH).
#pragma once

#include <termios.h>

class TerminalModes {
 public:
  // Keeps the settings of `fd` when it is a terminal, and sets NOFLSH when
  // the run has the terminal in the foreground.
  explicit TerminalModes(int fd);
  // The settings kept at the start, NOFLSH as it was.
  ~TerminalModes();
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // Raw mode; a terminal that refuses it is a device failure (DosError 57).
  void EnterRaw();
  // The run's settings, when raw mode is on.
  void Restore() noexcept;

 private:
  bool Apply(const struct termios& settings) noexcept;

  int fd_;
  bool kept_ = false;
  bool raw_ = false;
  bool held_ = false;  // the run's settings differ from the original ones
  struct termios original_ = {};
  struct termios run_ = {};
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
