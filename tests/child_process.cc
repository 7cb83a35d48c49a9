/*
 * Starts a program with chosen standard streams and collects its end. The Child constructor
 * prepares the input file and pipe, then forks; the child side rearranges its descriptors and
 * becomes the program, while the parent keeps the pipe's read end until Wait or the destructor
 * reaps the process.
 */
#include "tests/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/binary_runner.h"
#include "tests/temp_base.h"

namespace {

[[noreturn]] void StartChild(const ChildSpec& spec, int pipe_write, int input_fd) {
  // Comes before the opens below, so that relative output and error paths are resolved in the
  // child's directory.
  if (!spec.directory.empty() && chdir(spec.directory.c_str()) != 0) _exit(126);
  PlaceDescriptor(spec.error_file.empty()
                      ? open("/dev/null", O_WRONLY)
                      : open(spec.error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                  2);
  switch (spec.in) {
    case ChildSpec::In::kText: PlaceDescriptor(input_fd, 0); break;
    case ChildSpec::In::kNull: PlaceDescriptor(open("/dev/null", O_RDONLY), 0); break;
    // An open for the output may now get descriptor 0; PlaceDescriptor moves it to 1 and closes 0
    // again.
    case ChildSpec::In::kClosed: close(0); break;
  }
  switch (spec.out) {
    case ChildSpec::Out::kFile:
      PlaceDescriptor(open(spec.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
      break;
    case ChildSpec::Out::kFull: PlaceDescriptor(open("/dev/full", O_WRONLY), 1); break;
    case ChildSpec::Out::kPipe: PlaceDescriptor(pipe_write, 1); break;
    case ChildSpec::Out::kClosed: close(1); break;
  }
  setsid();  // no controlling terminal
  // An ignored signal stays ignored across exec, and RunDupezap ignores SIGPIPE in the test
  // process.
  signal(SIGPIPE, SIG_DFL);
  if (spec.as_ordinary_user) {
    ExecProgramAsOrdinaryUser(spec.binary, spec.arguments, spec.environment);
  }
  ExecProgram(spec.binary, spec.arguments, spec.environment);
}

}  // namespace

// When this throws, the destructor does not run, so each failure path closes what was opened
// before it.
Child::Child(const ChildSpec& spec) {
  if (spec.in == ChildSpec::In::kText) {
    // A file without a name, so that nothing is left behind whatever happens.
    std::string name = TemporaryBase() + "/dupezap-input-XXXXXX";
    input_fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (input_fd_ < 0) throw std::runtime_error("mkstemp failed");
    unlink(name.c_str());
    if (write(input_fd_, spec.input.data(), spec.input.size()) !=
            static_cast<ssize_t>(spec.input.size()) ||
        lseek(input_fd_, 0, SEEK_SET) != 0) {
      close(input_fd_);
      throw std::runtime_error("input file not written");
    }
  }
  int fds[2] = {-1, -1};
  if (spec.out == ChildSpec::Out::kPipe && pipe2(fds, O_CLOEXEC) != 0) {
    if (input_fd_ >= 0) close(input_fd_);
    throw std::runtime_error("pipe failed");
  }
  pid_ = fork();
  if (pid_ == 0) {
    if (fds[0] >= 0) close(fds[0]);
    if (fds[1] >= 0) fds[1] = dup(fds[1]);  // without O_CLOEXEC
    StartChild(spec, fds[1], input_fd_);
  }
  // While the parent held a write end, reading the pipe would never reach end of file.
  if (fds[1] >= 0) close(fds[1]);
  pipe_ = fds[0];
  if (pid_ < 0) {
    ClosePipe();
    if (input_fd_ >= 0) close(input_fd_);
    throw std::runtime_error("fork failed");
  }
}

Child::~Child() {
  // A reaped pid may belong to another process, so it is not signalled after Wait.
  if (!waited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    Wait();
  }
  ClosePipe();
  if (input_fd_ >= 0) close(input_fd_);
}

void Child::ClosePipe() {
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
}

void Child::Signal(int signal_number) { kill(pid_, signal_number); }

// Call it once, since a reaped child cannot be waited for again and wait4 then fails. With
// Out::kPipe, drain or close the pipe first, or a child blocked on a full pipe never ends.
ChildEnd Child::Wait() {
  ChildEnd end;
  int status = 0;
  while (wait4(pid_, &status, 0, &end.usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed");
  }
  waited_ = true;
  if (WIFEXITED(status)) end.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

ChildEnd RunChild(const ChildSpec& spec) {
  Child child(spec);
  return child.Wait();
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}
