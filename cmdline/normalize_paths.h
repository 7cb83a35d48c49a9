// Turns the two directory parameters into the listing patterns and the
// prefix that makes a bare name of the deletion listing a full path.
#pragma once

#include "main/run_state.h"

// Rewrites RefPattern and DelPattern in place and sets DelPrefix. A closing
// "/" counts as a closing separator, as "\" does.
void NormalizePaths(RunState& state);
