#include "tests/binary_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "tests/ordinary_user.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

struct Pipe {
  int read_end = -1;
  int write_end = -1;
  Pipe() {
    int fds[2];
    Check(pipe2(fds, O_CLOEXEC) == 0, "pipe2");
    read_end = fds[0];
    write_end = fds[1];
  }
};

[[noreturn]] void StartChild(const std::vector<std::string>& arguments,
                             const BinaryOptions& options, const Pipe& in, const Pipe& out,
                             const Pipe& err) {
  if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
  PlaceDescriptor(options.input ? in.read_end : open("/dev/null", O_RDONLY), 0);
  PlaceDescriptor(options.output_file.empty()
                      ? out.write_end
                      : open(options.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                  1);
  PlaceDescriptor(err.write_end, 2);
  setsid();  // no controlling terminal: the screen exists only as a model
  std::vector<std::string> words;
  if (!options.walk.empty()) words.push_back(options.walk);
  words.insert(words.end(), arguments.begin(), arguments.end());
  const std::string& binary = options.walk.empty() ? DupezapPath() : DupezapWalksPath();
  if (options.as_ordinary_user) ExecProgramAsOrdinaryUser(binary, words, options.environment);
  ExecProgram(binary, words, options.environment);
}

// Feeds the input and drains both outputs together, so that no pipe fills.
void Exchange(const std::string& input, Pipe& in, Pipe& out, Pipe& err, BinaryRun& run) {
  size_t written = 0;
  if (input.empty()) {
    close(in.write_end);
    in.write_end = -1;
  }
  while (out.read_end >= 0 || err.read_end >= 0) {
    pollfd fds[3] = {
        {out.read_end, POLLIN, 0}, {err.read_end, POLLIN, 0}, {in.write_end, POLLOUT, 0}};
    Check(poll(fds, 3, -1) >= 0 || errno == EINTR, "poll");
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
      int& fd = i == 0 ? out.read_end : err.read_end;
      if (fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fd);
        fd = -1;
      } else {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(n));
      }
    }
    if (in.write_end >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(in.write_end, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if (n < 0 || written == input.size()) {
        close(in.write_end);
        in.write_end = -1;
      }
    }
  }
  if (in.write_end >= 0) close(in.write_end);
}

}  // namespace

const std::string& DupezapPath() {
  static const std::string path = [] {
    const char* from_environment = std::getenv("DUPEZAP_BINARY");
    return std::string(from_environment ? from_environment : DUPEZAP_BINARY);
  }();
  return path;
}

const std::string& DupezapWalksPath() {
  static const std::string path = DUPEZAP_WALKS_BINARY;
  return path;
}

namespace {

// Becomes the program, found by its path or, when `fd` is open, the one
// opened there.
[[noreturn]] void Exec(int fd, const std::string& binary, const std::vector<std::string>& arguments,
                       const Environment& environment) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The program shows UTF-8 to a terminal of a UTF-8 locale only; the tests
  // read what it shows there, whatever locale they were started in.
  setenv("LC_ALL", "C.UTF-8", 1);
  for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
  // The program starts with the stop signals handled as a user's shell
  // leaves them, whatever the suite itself was started with ignored (under
  // nohup, as a background job); a test that wants one ignored starts the
  // program through a tool that ignores it.
  for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP}) {
    signal(signal_number, SIG_DFL);
  }
  if (fd >= 0) {
    fexecve(fd, argv.data(), environ);
  } else {
    execv(argv[0], argv.data());
  }
  _exit(127);
}

}  // namespace

void ExecProgram(const std::string& binary, const std::vector<std::string>& arguments,
                 const Environment& environment) {
  Exec(-1, binary, arguments, environment);
}

void ExecProgramAsOrdinaryUser(const std::string& binary, const std::vector<std::string>& arguments,
                               const Environment& environment) {
  if (!RunsAsRoot()) Exec(-1, binary, arguments, environment);
  const int fd = open(binary.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) _exit(127);
  BecomeOrdinaryUser();
  Exec(fd, binary, arguments, environment);
}

void ExecDupezap(const std::vector<std::string>& arguments, const Environment& environment) {
  ExecProgram(DupezapPath(), arguments, environment);
}

BinaryRun RunDupezap(const std::vector<std::string>& arguments, const BinaryOptions& options) {
  signal(SIGPIPE, SIG_IGN);  // a child that stops reading must not kill the test
  Pipe in, out, err;
  pid_t child = fork();
  Check(child >= 0, "fork");
  if (child == 0) StartChild(arguments, options, in, out, err);
  close(in.read_end);
  close(out.write_end);
  close(err.write_end);
  BinaryRun run;
  Exchange(options.input.value_or(""), in, out, err, run);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void PlaceDescriptor(int fd, int target) {
  if (fd < 0) _exit(125);
  if (fd != target) {
    dup2(fd, target);
    close(fd);
  }
}
