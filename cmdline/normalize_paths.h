// Turns the two directory parameters into the listing patterns and the
// prefix that makes a bare name of the deletion listing a full path, both as
// they are shown (upper-cased) and as they were typed (looked up).
#pragma once

#include "main/run_state.h"

// Rewrites RefPattern and DelPattern in place, sets DelPrefix, and sets
// TypedRefPattern and TypedDelPattern by the same rules from the typed
// parameters. A closing "/" counts as a closing separator, as "\" does.
void NormalizePaths(RunState& state);
