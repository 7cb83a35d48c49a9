// Turns the program's arguments into the three parameter slots.
#pragma once

#include <string>
#include <vector>

#include "main/run_state.h"

// Argument N fills slot N, whatever blanks it holds; an argument that is
// empty or only blanks and tabs leaves its slot empty; arguments past the
// third are dropped. TypedParams keeps each argument's bytes as they are;
// Params holds them converted from the host's UTF-8 to code page 850 with a
// to z upper-cased. A word that cannot be converted: DosError 64.
void ParseCommandLine(RunState& state, const std::vector<std::string>& arguments);
