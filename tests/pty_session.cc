/*
 * Forks a child whose standard streams are the slave side of a new pseudo-terminal, while the
 * parent keeps both sides: the master carries keys and output, the slave gives access to the
 * settings. Output is gathered only while a waiting method calls ReadAvailable, and text searches
 * cover everything received since the start. Wait collects the child's status once and keeps it,
 * which also tells the destructor whether a child is left to kill.
 */
#include "tests/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "tests/binary_runner.h"

PtySession::PtySession(const std::vector<std::string>& arguments, const std::string& directory,
                       int rows, int columns, const Environment& environment,
                       const std::vector<std::string>& launcher) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  // Saved before the fork, so the program cannot have changed the settings yet.
  tcgetattr(slave_, &initial_);
  child_ = fork();
  if (child_ < 0) throw std::runtime_error("fork failed");
  if (child_ == 0) {
    // TIOCSCTTY needs a session leader without a controlling terminal, which setsid provides.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    // A master copy left open in the child would keep the terminal alive after HangUp closes the
    // parent's.
    close(master_);
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
    // This call must not return when the launcher is empty, as the lines below use its first word.
    if (launcher.empty()) ExecDupezap(arguments, environment);
    std::vector<std::string> words(launcher.begin() + 1, launcher.end());
    words.push_back(DupezapPath());
    words.insert(words.end(), arguments.begin(), arguments.end());
    ExecProgram(launcher[0], words, environment);
  }
}

PtySession::~PtySession() {
  // Once waitpid has collected the child, its pid may belong to another process, so it is no
  // longer signalled.
  if (!ended_ && child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  close(slave_);
}

void PtySession::Send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) throw std::runtime_error("write to terminal failed");
    // The terminal may take only part of the bytes: if 4 of 10 are written, the next write starts
    // at offset 4 with 6 left.
    if (n > 0) done += static_cast<size_t>(n);
  }
}

void PtySession::SendSignal(int signal_number) { kill(child_, signal_number); }

void PtySession::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::HangUp() {
  close(master_);
  // The value -1 makes ReadAvailable sleep instead of reading and stops the destructor from
  // closing the descriptor again.
  master_ = -1;
}

void PtySession::ReadAvailable(int timeout_ms) {
  if (master_ < 0) {
    // Sleeping for the timeout keeps the loops that call this from spinning after a hang-up.
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
    return;
  }
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeout_ms) <= 0) return;
  char buffer[4096];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) output_.append(buffer, static_cast<size_t>(n));
}

bool PtySession::WaitFor(const std::string& text, std::chrono::milliseconds timeout) {
  return WaitUntil(
      [&](const std::string& output) { return output.find(text) != std::string::npos; }, timeout);
}

bool PtySession::WaitUntil(const std::function<bool(const std::string&)>& done,
                           std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the deadline, so output already gathered succeeds at once, even
  // with a zero timeout.
  while (!done(output_)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ReadAvailable(20);
  }
  return true;
}

int PtySession::Wait(std::chrono::milliseconds timeout, bool read_output) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!ended_) {
    pid_t done = waitpid(child_, &status_, WNOHANG);
    if (done == child_) {
      ended_ = true;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) return -1;
    if (read_output) {
      // Reading while waiting keeps the terminal's buffer from filling up and blocking a child
      // that is still writing.
      ReadAvailable(20);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // Output may remain after the child has ended; five reads of at most 4096 bytes fetch up to
  // 20480 bytes of it.
  for (int i = 0; i < 5 && read_output; ++i) ReadAvailable(10);
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  // A child ended by SIGKILL, signal 9, gives 137.
  return 128 + WTERMSIG(status_);
}

bool PtySession::WaitForCount(const std::string& text, int n, std::chrono::milliseconds timeout) {
  return WaitUntil([&](const std::string& output) { return Occurrences(output, text) >= n; },
                   timeout);
}

bool PtySession::WaitForQuestion(int n) {
  // The count runs from the session's start, so the second question needs n = 2. Each of the two
  // waits has its own timeout.
  return WaitForCount(" (Oui/Non/Tout) ?", n) && WaitForKeyboard();
}

bool PtySession::WaitForKeyboard(std::chrono::milliseconds timeout) {
  return WaitForRawKeyboard(slave_, timeout);
}

termios PtySession::Settings() const {
  termios now{};
  tcgetattr(slave_, &now);
  return now;
}

bool SameSettings(const termios& a, const termios& b) {
  // Compared field by field, because a memcmp of whole structures would also compare any padding.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

bool WaitForRawKeyboard(int fd, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    termios now{};
    if (tcgetattr(fd, &now) == 0 && !(now.c_lflag & (ECHO | ICANON))) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The search resumes after each match, so "aa" is counted once in "aaa". An empty part must not be
// passed, as the search would never advance.
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}
