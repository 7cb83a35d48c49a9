// Runs the real dupezap binary on a fresh pseudo-terminal, as a user at a
// terminal would: keys are sent as bytes, the terminal's output is read as
// it comes, and the terminal's settings can be compared before and after.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/binary_runner.h"

class PtySession {
 public:
  // `launcher`, when given, is the command that starts the program: its
  // words, then the program's path and `arguments`.
  PtySession(const std::vector<std::string>& arguments, const std::string& directory, int rows = 25,
             int columns = 80, const Environment& environment = {},
             const std::vector<std::string>& launcher = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Send(const std::string& bytes);
  void SendSignal(int signal_number);
  // Gives the terminal a new size, as a window resized by the user: the
  // program is sent SIGWINCH.
  void Resize(int rows, int columns);
  // Closes the terminal's other side, as a closing terminal window does: the
  // program is hung up. Its output is not read any more.
  void HangUp();

  // Reads until the output holds `text` (true) or the time is up (false).
  bool WaitFor(const std::string& text,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads until `done` holds for the output so far, or the time is up.
  bool WaitUntil(const std::function<bool(const std::string&)>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads until the output holds `text` `n` times.
  bool WaitForCount(const std::string& text, int n,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads until the `n`-th question "... (Oui/Non/Tout) ?" has shown, then
  // waits until its answer is read (WaitForKeyboard), so that the keys sent
  // next go to the line editor and nothing else.
  bool WaitForQuestion(int n = 1);
  // Waits until the program reads the keys itself (no echo, no line editing
  // at the terminal), so that keys sent next go to its line editor as typed
  // and are not echoed by the terminal first.
  bool WaitForKeyboard(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Everything the program wrote to the terminal so far.
  const std::string& output() const { return output_; }

  // Waits for the program to end; gives its exit code, or 128 + the signal
  // that ended it; -1 when it did not end in time. Without `read_output`
  // nothing is read of the terminal meanwhile, as when nobody reads it.
  int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(10), bool read_output = true);

  // The process started on the terminal (the launcher's, when there is one).
  pid_t pid() const { return child_; }

  // The terminal's settings as the program left them (or found them).
  termios Settings() const;
  const termios& initial_settings() const { return initial_; }

 private:
  void ReadAvailable(int timeout_ms);

  int master_ = -1;
  int slave_ = -1;  // kept open so that the settings can be read after the end
  pid_t child_ = -1;
  bool ended_ = false;
  int status_ = 0;
  termios initial_{};
  std::string output_;
};

bool SameSettings(const termios& a, const termios& b);

// How many times `part` stands in `text`, without overlaps.
int Occurrences(const std::string& text, const std::string& part);

// Polls the settings of the terminal `fd` until echo and line editing are
// off; false when the time is up first.
bool WaitForRawKeyboard(int fd, std::chrono::milliseconds timeout);
