// How a run shows a duplicate that it settles (listed, deleted, or moved into
// the trash): its path on a line of its own, as CurrentName reads; or, with
// --null, the path that names it for the host, alone on the standard output
// and followed by a NUL.
#pragma once

#include "dupes/run_context.h"
#include "platform/shared/text.h"

// The host path of the duplicate in hand: the held deletion directory's host
// path, then the bare name's own bytes.
Text HostPathOfCurrent(const RunContext& run);

// Shows the duplicate in hand, which a list-only run lists. With --null, a
// break that leaves the path no time waits for the next check point.
void ShowListed(RunContext& run);

// Shows the duplicate in hand, which has just been taken away. A break that
// comes just then is acted on once it is shown, so that no file goes without
// being shown; with --null, a path that the standard output does not take
// (it fails, or a break leaves it no time) is shown on its line instead.
void ShowRemoved(RunContext& run);
