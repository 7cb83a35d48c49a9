#include "dupes/settled_path.h"

#include "platform/shared/break_request.h"
#include "platform/shared/dos_error.h"

namespace {

// A break that comes just as the line is printed is acted on once it is out.
void PrintThroughBreak(Console& console, const Text& line) {
  try {
    console.PrintLine(line);
  } catch (const BreakRequest&) {
    try {
      console.PrintLine(line);
    } catch (...) {
      // The run ends on the break all the same.
    }
    throw;
  }
}

// Whether the host path went out whole; the line is shown instead when the
// output fails.
bool WriteHostPath(RunContext& run) {
  try {
    return run.console.WriteListedPath(HostPathOfCurrent(run));
  } catch (const DosError&) {
    try {
      run.console.PrintLine(run.state.CurrentName);
    } catch (...) {
      // The failure of the output goes on all the same.
    }
    throw;
  }
}

}  // namespace

Text HostPathOfCurrent(const RunContext& run) {
  return run.deletion->host_path() + Text(CurrentBareName(run.state));
}

void ShowListed(RunContext& run) {
  if (run.options.null_paths) {
    run.console.WriteListedPath(HostPathOfCurrent(run));
  } else {
    run.console.PrintLine(run.state.CurrentName);
  }
}

void ShowRemoved(RunContext& run) {
  if (run.options.null_paths && WriteHostPath(run)) return;
  PrintThroughBreak(run.console, run.state.CurrentName);
}
