// Turns the program's arguments into the three parameter slots.
#pragma once

#include <string>
#include <vector>

#include "state/run_state.h"

// Argument N fills slot N, whatever blanks it holds; an argument that is
// empty or only blanks and tabs leaves its slot empty; arguments past the
// third are dropped. TypedParams keeps each argument's bytes as they are;
// Params holds the same bytes with a to z upper-cased. Any bytes are taken.
void ParseCommandLine(RunState& state, const std::vector<std::string>& arguments);
