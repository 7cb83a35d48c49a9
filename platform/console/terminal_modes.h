// The settings of the keyboard's terminal. Those found at the start are the
// ones put back on every way out, and whenever the program stops (Ctrl+Z),
// so that the shell gets the terminal back as it gave it. While the program
// runs in the terminal's foreground it holds settings of its own: the run's
// (no echo, since nothing is read then, and NOFLSH, so that a break key that
// the terminal turns into a signal leaves the output not yet shown in place)
// and, while a line is edited or a key awaited, raw mode (bytes as typed, no
// echo, no signals from keys, no output processing). When it goes on after a
// stop, in the foreground, it takes its settings back.
#pragma once

#include <termios.h>

class TerminalModes {
 public:
  // Keeps the settings of `fd` when it is a terminal, takes the run's
  // settings when the run has it in the foreground, and handles SIGTSTP
  // (unless it was ignored at the start: the program then never stops) and
  // SIGCONT for its life. At most one lives at a time.
  explicit TerminalModes(int fd);
  // The settings kept at the start, and the stop and continue signals as
  // they were handled before.
  ~TerminalModes();
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // Raw mode; a terminal that refuses it is a device failure (DosError
  // kDeviceIoError). In the background it is only noted, and taken once the
  // program is in the foreground again.
  void EnterRaw();
  // The run's settings, when raw mode is on.
  void Restore() noexcept;

  // Whether the program runs in the terminal's foreground, where it may
  // write to it without troubling the shell.
  bool InForeground() const;

  // A program in the background that waits for a key stops as a read of the
  // terminal would stop it (SIGTTIN to its process group), so that the
  // shell's "fg" continues it, and it learns that it is in the foreground
  // again. A poll alone would not: the shell may take every key typed before
  // the program's poll wakes, and "fg" sends no SIGCONT to a job that runs.
  // Nothing happens where SIGTTIN is ignored or held, or the group is
  // orphaned (the kernel then drops the stop).
  void StopInBackground() const;

  // Whether the program has gone on after a stop since the last call
  // (SIGCONT came); ContinueNoted asks without taking the note. Both may be
  // called while the stop and continue signals are held.
  static bool TakeContinued();
  static bool ContinueNoted();

 private:
  bool kept_ = false;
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
