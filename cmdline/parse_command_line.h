// Turns the program's arguments into the three parameter slots.
#pragma once

#include <string>
#include <vector>

#include "main/run_state.h"

// Each argument is one word, whatever blanks it holds; an argument that is
// empty or only blanks and tabs is no word; words past the third are dropped.
// Each word is converted from the host's UTF-8 to code page 850 and a to z
// are upper-cased. A word that cannot be converted: DosError 64.
void ParseCommandLine(RunState& state, const std::vector<std::string>& arguments);
