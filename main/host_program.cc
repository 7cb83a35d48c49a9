#include "main/host_program.h"

#include <malloc.h>

#include <memory>

#include "platform/console/posix_console.h"
#include "platform/files/posix_file_system.h"
#include "platform/shared/break_monitor.h"
#include "platform/shared/translation.h"

int RunOnTheHost(const std::vector<std::string>& arguments, TreeWalkChoice tree_walk) {
  // A tree's walk takes and frees the same few hundred KiB of listings at
  // every directory: what is freed is kept for the next one rather than
  // handed back to the system and faulted in again.
  mallopt(M_TRIM_THRESHOLD, 16 << 20);
  UseTheUsersLanguage();
  KeepStandardStreamsTaken();
  InstallBreakMonitor();
  RunOutcome outcome;
  {
    std::unique_ptr<Console> console = MakePosixConsole();
    std::unique_ptr<FileSystem> files = MakePosixFileSystem();
    outcome = RunDupeZap(arguments, *files, *console, tree_walk);
  }  // the terminal is restored here
  if (outcome.break_signal != 0) DieBySignal(outcome.break_signal);
  return outcome.exit_code;
}
