#include "tests/tmux_screen.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/binary_runner.h"
#include "tests/pty_session.h"

namespace {

std::string Quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string Capture(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("popen failed");
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  return output;
}

}  // namespace

bool TmuxScreen::Available() { return system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxScreen::TmuxScreen(const std::vector<std::string>& arguments, const std::string& directory,
                       int columns, int rows, Shell shell) {
  static int sessions = 0;
  socket_ = "dupezap-test-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
  exit_file_ = "/tmp/" + socket_ + ".exit";
  std::string command = Quote(DupezapPath());
  for (const std::string& a : arguments) command += " " + Quote(a);
  command += "; echo $? > " + Quote(exit_file_);
  const std::string size = " -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " ";
  if (shell == Shell::kPlain) {
    Tmux("-f /dev/null new-session -d" + size +
         Quote("cd " + Quote(directory) + " && stty sane && clear && " + command + "; sleep 600"));
    return;
  }
  Tmux("-f /dev/null new-session -d" + size +
       Quote("cd " + Quote(directory) + " && PS1='$ ' exec bash --norc --noprofile -i"));
  WaitFor("$");
  Type("clear; " + command);
  Keys({"Enter"});
}

void TmuxScreen::ResumeInForeground() {
  // The shell went on when the program stopped and noted 128 + SIGTSTP.
  std::remove(exit_file_.c_str());
  Type("fg; echo $? > " + Quote(exit_file_));
  Keys({"Enter"});
}

void TmuxScreen::Resize(int columns, int rows) {
  Tmux("resize-window -t 0 -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

TmuxScreen::~TmuxScreen() {
  Tmux("kill-server");
  std::remove(exit_file_.c_str());
}

std::string TmuxScreen::Tmux(const std::string& arguments) {
  return Capture("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
}

void TmuxScreen::Keys(const std::vector<std::string>& keys) {
  std::string line;
  for (const std::string& key : keys) line += " " + key;
  Tmux("send-keys -t 0" + line);
}

void TmuxScreen::Type(const std::string& text) { Tmux("send-keys -t 0 -l " + Quote(text)); }

std::vector<std::string> TmuxScreen::Rows() {
  std::istringstream in(Tmux("capture-pane -p -t 0"));
  std::vector<std::string> rows;
  for (std::string row; std::getline(in, row);) {
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

int TmuxScreen::CursorRow() { return std::stoi(Tmux("display -p -t 0 '#{cursor_y}'")) + 1; }

int TmuxScreen::CursorColumn() { return std::stoi(Tmux("display -p -t 0 '#{cursor_x}'")) + 1; }

bool TmuxScreen::WaitUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
}

bool TmuxScreen::WaitFor(const std::string& text, std::chrono::milliseconds timeout) {
  return WaitUntil(
      [&] {
        for (const std::string& row : Rows()) {
          if (row.find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout);
}

bool TmuxScreen::WaitForCursor(int row, int column, std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return CursorRow() == row && CursorColumn() == column; }, timeout);
}

bool TmuxScreen::WaitForKeyboard(std::chrono::milliseconds timeout) {
  std::string terminal = Tmux("display -p -t 0 '#{pane_tty}'");
  terminal.erase(terminal.find_last_not_of('\n') + 1);
  const int fd = open(terminal.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool raw = WaitForRawKeyboard(fd, timeout);
  close(fd);
  return raw;
}

int TmuxScreen::WaitForExit(std::chrono::milliseconds timeout) {
  int code = -1;
  WaitUntil([&] { return static_cast<bool>(std::ifstream(exit_file_) >> code); }, timeout);
  return code;
}
