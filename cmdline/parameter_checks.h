// The checks of the parameters, made before anything else is done with them;
// the first that holds ends the run with its message (or the usage screen).
#pragma once

#include "cmdline/parse_command_line.h"
#include "platform/console/console.h"
#include "state/run_state.h"

// An unknown option, a help or version request, a missing parameter, --null
// in a run that would ask its questions (neither /Y nor /L). What
// the two directory parameters hold is read next, with ReadTypedPaths.
void CheckParameters(RunState& state, Console& console, const CommandLine& command_line);
