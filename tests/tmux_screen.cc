/*
 * Drives a tmux server of the test's own through shell commands and reads back their output. The
 * constructor starts a detached session on a private socket and has the shell run the program,
 * then write its exit code to a file. Later calls go through Tmux(), which builds one client
 * command for that socket, and Capture(), which runs it. Nothing signals a change on the screen,
 * so the Wait methods poll until a condition holds or time runs out.
 */
#include "tests/tmux_screen.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/binary_runner.h"
#include "tests/pty_session.h"
#include "tests/temp_base.h"

namespace {

// Single quotes keep the shell from touching anything but a quote itself, which closes the string,
// adds an escaped quote and opens it again: it's becomes 'it'\''s'. Nested calls quote once for
// each shell that will read the text.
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

// The command's exit status is dropped, so a failing command shows only as missing output.
std::string Capture(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("popen failed");
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  return output;
}

// Whether the process is there and not a zombie that nobody reaped yet.
bool Running(int pid) {
  // Signal 0 only probes, and it succeeds for a zombie too, so the state in /proc is read next.
  // The line looks like "123 (name) Z ...", and as the name may hold a ")" itself, the last one is
  // searched.
  if (kill(pid, 0) != 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t name_end = line.rfind(')');
  return name_end == std::string::npos || line.compare(name_end, 3, ") Z") != 0;
}

// Where the session's folder goes: a socket's path has room for about a
// hundred bytes, so the temporary folder unless its path is too long, and
// /tmp then.
std::string SocketBase() {
  const std::string base = TemporaryBase();
  // With 60 bytes of base, 20 for "/dupezap-test-XXXXXX" and 7 for "/socket", the path comes to 87
  // bytes.
  return base.size() > 60 ? "/tmp" : base;
}

}  // namespace

bool TmuxScreen::Available() { return system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxScreen::Server::~Server() {
  Capture("tmux -S " + Quote(socket_) + " kill-server 2>/dev/null");
  // The pid is still -1 when the constructor threw before Started(), and there is no process to
  // wait for.
  if (pid_ <= 0) return;
  // kill-server only asks: wait for the server to be gone, then make sure.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Running(pid_)) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TmuxScreen::TmuxScreen(const std::vector<std::string>& arguments, const std::string& directory,
                       int columns, int rows, Shell shell, const std::string& first)
    : folder_(SocketBase()),
      socket_(folder_.Path("socket")),
      exit_file_(folder_.Path("exit")),
      settings_file_(folder_.Path("stty")),
      server_(socket_) {
  if (!Available()) {
    throw std::runtime_error("tmux is missing: scripts/install-deps installs what the tests need");
  }
  std::string command = first.empty() ? "" : first + "; ";
  command += Quote(DupezapPath());
  for (const std::string& a : arguments) command += " " + Quote(a);
  command += "; echo $? > " + Quote(exit_file_);
  const std::string size = " -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " ";
  if (shell == Shell::kPlain) {
    // The sleep keeps the pane open after the program ends, so its last screen can still be read.
    Tmux("-f /dev/null new-session -d" + size +
         Quote("cd " + Quote(directory) + " && stty sane && clear && " + command + "; sleep 600"));
    server_.Started(ServerPid());
    return;
  }
  const std::string interactive =
      shell == Shell::kInteractive ? "bash --norc --noprofile -i" : "dash -i";
  // exec puts the interactive shell in the place of the one tmux started, so the pane's pid is the
  // parent that ProgramPid() looks under. The fixed PS1 gives the "$" waited for below.
  Tmux("-f /dev/null new-session -d" + size +
       Quote("cd " + Quote(directory) + " && PS1='$ ' exec " + interactive));
  server_.Started(ServerPid());
  WaitFor("$");
  // The settings are saved before the program can alter them.
  Type("clear; stty -g > " + Quote(settings_file_) + "; " + command);
  Keys({"Enter"});
}

int TmuxScreen::ServerPid() {
  const std::string pid = Tmux("display -p '#{pid}'");
  // Tmux() hides error messages, so a failed start is noticed here, as output that is not a
  // number.
  if (pid.empty() || pid.find_first_not_of("0123456789\n") != std::string::npos) {
    throw std::runtime_error("the tmux server did not start");
  }
  return std::stoi(pid);
}

void TmuxScreen::ResumeInForeground() {
  // The shell went on when the program stopped and noted 128 + SIGTSTP.
  std::remove(exit_file_.c_str());
  // WaitForExit() takes the first number it finds, so the old file had to go first, or it would
  // return 148 (128 + 20) at once.
  Type("fg; echo $? > " + Quote(exit_file_));
  Keys({"Enter"});
}

void TmuxScreen::ResizeInARow(const std::vector<int>& columns, int rows) {
  std::string commands;
  for (int width : columns) {
    // The backslash gets the semicolon past the shell, and tmux takes it as the separator of its
    // own commands.
    if (!commands.empty()) commands += " \\; ";
    commands += "resize-window -t 0 -x " + std::to_string(width) + " -y " + std::to_string(rows);
  }
  Tmux(commands);
}

void TmuxScreen::Resize(int columns, int rows) {
  Tmux("resize-window -t 0 -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

TmuxScreen::~TmuxScreen() = default;

std::string TmuxScreen::PaneTerminal() {
  std::string terminal = Tmux("display -p -t 0 '#{pane_tty}'");
  // When nothing is found, npos + 1 wraps to 0 and the empty string stays empty.
  terminal.erase(terminal.find_last_not_of('\n') + 1);
  return terminal;
}

std::string TmuxScreen::Settings() {
  std::string settings = Capture("stty -g -F " + Quote(PaneTerminal()) + " 2>/dev/null");
  settings.erase(settings.find_last_not_of('\n') + 1);
  return settings;
}

std::string TmuxScreen::SettingsAtStart() {
  std::string settings;
  std::ifstream(settings_file_) >> settings;
  return settings;
}

int TmuxScreen::ProgramPid() {
  const std::string shell = std::to_string(std::stoi(Tmux("display -p -t 0 '#{pane_pid}'")));
  // The kernel lists the shell's children here, and the first is taken. An empty list leaves pid
  // at -1.
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  int pid = -1;
  children >> pid;
  return pid;
}

// The arguments reach the shell as they are, so callers quote whatever it must not interpret.
std::string TmuxScreen::Tmux(const std::string& arguments) {
  // The server and the programs in its panes run in a UTF-8 locale, whatever
  // the tests were started in.
  return Capture("LC_ALL=C.UTF-8 tmux -u -S " + Quote(socket_) + " " + arguments + " 2>/dev/null");
}

void TmuxScreen::Keys(const std::vector<std::string>& keys) {
  std::string line;
  for (const std::string& key : keys) line += " " + key;
  Tmux("send-keys -t 0" + line);
}

// With -l, "Enter" is typed as five letters instead of pressing the key.
void TmuxScreen::Type(const std::string& text) { Tmux("send-keys -t 0 -l " + Quote(text)); }

std::vector<std::string> TmuxScreen::Rows() {
  std::istringstream in(Tmux("capture-pane -p -t 0"));
  std::vector<std::string> rows;
  for (std::string row; std::getline(in, row);) {
    // A row of blanks alone becomes an empty string but keeps its place, so indexes still match
    // screen rows.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

std::string Dump(const std::vector<std::string>& rows) {
  std::string dump;
  for (const std::string& row : rows) dump += row + "|\n";
  return dump;
}

// tmux counts from 0. Without any output, stoi throws.
int TmuxScreen::CursorRow() { return std::stoi(Tmux("display -p -t 0 '#{cursor_y}'")) + 1; }

int TmuxScreen::CursorColumn() { return std::stoi(Tmux("display -p -t 0 '#{cursor_x}'")) + 1; }

bool TmuxScreen::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The condition is tested before the clock, so it is tried at least once even with a timeout
    // of zero.
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
}

// Each try takes a new capture and searches row by row, so text wrapped over two rows is not
// found, while text already on the screen matches at once.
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
  // O_NOCTTY keeps the pane's terminal from becoming the test's controlling terminal.
  const int fd = open(PaneTerminal().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool raw = WaitForRawKeyboard(fd, timeout);
  close(fd);
  return raw;
}

int TmuxScreen::WaitForExit(std::chrono::milliseconds timeout) {
  int code = -1;
  // The shell creates the file before echo fills it. Reading an empty file fails and leaves code
  // at -1, so the polling goes on.
  WaitUntil([&] { return static_cast<bool>(std::ifstream(exit_file_) >> code); }, timeout);
  return code;
}
