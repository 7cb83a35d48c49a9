#include "main/run.h"

#include <new>

#include "cmdline/normalize_paths.h"
#include "cmdline/parameter_checks.h"
#include "cmdline/parse_command_line.h"
#include "cmdline/usage_screen.h"
#include "dupes/run_context.h"
#include "main/fatal_error_path.h"
#include "main/key_prompt.h"
#include "main/scan_loop.h"
#include "main/summary.h"
#include "platform/shared/break_request.h"
#include "platform/shared/dos_error.h"
#include "platform/shared/translation.h"
#include "state/run_end.h"

namespace {

int RunStages(RunContext& run, const std::vector<std::string>& arguments) {
  const CommandLine command_line = ParseCommandLine(run.state, arguments);
  // With --null the standard output is for the paths alone, from the first
  // message on.
  if (command_line.options.null_paths) run.console.SetApartFromListedPaths();
  CheckParameters(run.state, run.console, command_line);
  run.options = command_line.options;
  ReadTypedPaths(run);
  run.console.PrintLine(BannerLine());
  run.console.PrintLine("");
  // An output that cannot be written ends the run before any file goes;
  // from here on redirected output is written in blocks.
  run.console.Flush();
  if (run.options.null_paths) run.console.ProbeListedPathsOutput();
  // What the deletion directory met at the checks is told here, after the
  // banner and before anything is deleted.
  if (run.deletion_failure) throw *run.deletion_failure;
  ScanDeletionDirectory(run);
  const int exit_code = PrintSummary(run);
  run.console.Flush();
  return exit_code;
}

// Every failure of the run lands here, once. Storage that runs out is the
// text storage of the run.
int RunWithFatalErrorPath(RunContext& run, const std::vector<std::string>& arguments) {
  try {
    return RunStages(run, arguments);
  } catch (const RunEnd& end) {
    return end.exit_code();
  } catch (const DosError& failure) {
    return FatalErrorPath(run.console, failure);
  } catch (const std::bad_alloc&) {
    return FatalErrorPath(run.console, DosError(kOutOfStringSpace));
  }
}

// "*Rupture*" where the cursor stands, with no line end before it, where it
// can still be written. A break key then has the key prompt, which ends its
// line; a request to stop from outside ends the run at once, and so does one
// that comes while the key prompt waits: on a screen a line end then ends
// "*Rupture*", so that what the shell writes next stands on a row of its own.
RunOutcome Rupture(Console& console, const BreakRequest& request) {
  try {
    if (request.asks_to_stop() && !console.OutputRedirected()) {
      console.PrintLine(Tr("*Rupture*"));
    } else {
      console.Write(Tr("*Rupture*"));
    }
    console.Flush();
  } catch (...) {
    // The run ends on the break all the same.
  }
  int signal_number = request.signal_number();
  if (!request.asks_to_stop()) {
    if (const int stop = ShowKeyPrompt(console)) signal_number = stop;
  }
  return RunOutcome{128 + signal_number, signal_number};
}

}  // namespace

RunOutcome RunDupeZap(const std::vector<std::string>& arguments, FileSystem& files,
                      Console& console, TreeWalkChoice tree_walk) {
  RunContext run(files, console);
  run.tree_walk = tree_walk;
  try {
    return RunOutcome{RunWithFatalErrorPath(run, arguments), 0};
  } catch (const BreakRequest& request) {
    return Rupture(console, request);
  }
}
