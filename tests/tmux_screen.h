// Runs the real dupezap binary inside tmux, a real terminal emulator, so that
// tests can read what the screen shows and where the cursor stands.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/temp_tree.h"

class TmuxScreen {
 public:
  // How the program is started: by a plain shell line, or typed into an
  // interactive shell with job control (so that Ctrl+Z and fg work): bash,
  // or dash, which keeps no terminal settings of its own across a job's
  // stop, so that the settings seen then are those the program left.
  enum class Shell { kPlain, kInteractive, kInteractivePosix };

  // Starts the program in a detached tmux window of the given size; the shell
  // line that runs it records the exit code for WaitForExit. `first`, when
  // given, is a shell command run just before the program (its output then
  // stands on the screen above the program's).
  TmuxScreen(const std::vector<std::string>& arguments, const std::string& directory,
             int columns = 80, int rows = 25, Shell shell = Shell::kPlain,
             const std::string& first = "");
  ~TmuxScreen();
  TmuxScreen(const TmuxScreen&) = delete;
  TmuxScreen& operator=(const TmuxScreen&) = delete;

  // Whether tmux is on the PATH. The constructor fails without it: the
  // install step (scripts/install-deps) puts it there, and no test skips.
  static bool Available();

  // Keys as tmux names them ("Enter", "BSpace", "Left", "C-c", ...).
  void Keys(const std::vector<std::string>& keys);
  // Text typed literally.
  void Type(const std::string& text);

  // The screen's rows, trailing blanks dropped.
  std::vector<std::string> Rows();
  // The cursor, counted from 1.
  int CursorRow();
  int CursorColumn();

  // In the interactive shell, after the program was stopped: fg, and the
  // exit code of the program once it ends.
  void ResumeInForeground();

  // The terminal's settings as `stty -g` gives them: now, and as the
  // interactive shell had them right before it started the program.
  std::string Settings();
  std::string SettingsAtStart();
  // The program's process, started by the interactive shell; -1 when it has
  // none running.
  int ProgramPid();

  // Gives the window a new size, as a user resizing the terminal would.
  void Resize(int columns, int rows);
  // Gives the window each of the widths in turn, all in one tmux command,
  // as a window dragged to a new size changes it many times in a row.
  void ResizeInARow(const std::vector<int>& columns, int rows);

  // Waits until `done` holds (true) or the time is up (false).
  bool WaitUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits until some row holds `text`.
  bool WaitFor(const std::string& text,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits until the cursor stands at `row`, `column`.
  bool WaitForCursor(int row, int column,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits until the program reads the keys itself, so that keys typed next
  // are neither echoed nor edited by the terminal first.
  bool WaitForKeyboard(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits for the program's end; its exit code, or -1 when it did not end.
  int WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  // The server, ended (kill-server, then its process waited for) when the
  // session ends, before its folder goes.
  class Server {
   public:
    explicit Server(const std::string& socket) : socket_(socket) {}
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    void Started(int pid) { pid_ = pid; }

   private:
    std::string socket_;
    int pid_ = -1;
  };

  std::string Tmux(const std::string& arguments);
  int ServerPid();
  std::string PaneTerminal();

  // A folder of the session's own for the server's socket and the exit
  // code: removed after the server, whatever way the test ends.
  TempTree folder_;
  std::string socket_;
  std::string exit_file_;
  std::string settings_file_;
  Server server_;
};

// Screen rows for a failure's message: one a line, each ended by a "|" so
// that where it ends shows.
std::string Dump(const std::vector<std::string>& rows);
