// The dupezap program: the run over the host's real file and console
// services.
#include <fcntl.h>

#include <memory>
#include <string>
#include <vector>

#include "main/run.h"
#include "platform/shared/break_monitor.h"
#include "platform/console/posix_console.h"
#include "platform/files/posix_file_system.h"

namespace {

// A standard stream that the program was started without is opened on
// /dev/null for reading: input then reads as ended, output fails as a
// device would, and no directory that the run opens takes its number.
void KeepStandardStreamsTaken() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDONLY) != fd) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  KeepStandardStreamsTaken();
  InstallBreakMonitor();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  RunOutcome outcome;
  {
    std::unique_ptr<Console> console = MakePosixConsole();
    std::unique_ptr<FileSystem> files = MakePosixFileSystem();
    outcome = RunDupeZap(arguments, *files, *console);
  }  // the terminal is restored here
  if (outcome.break_signal != 0) DieBySignal(outcome.break_signal);
  return outcome.exit_code;
}
