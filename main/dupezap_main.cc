// The dupezap program: the run over the host's real file and console
// services.
#include <memory>
#include <string>
#include <vector>

#include "main/run.h"
#include "platform/break_monitor.h"
#include "platform/posix_console.h"
#include "platform/posix_file_system.h"

int main(int argc, char** argv) {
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
