// The checks of the parameters, made before anything else is done with them;
// the first that holds ends the run with its message (or the usage screen).
#pragma once

#include "cmdline/parse_command_line.h"
#include "state/run_state.h"
#include "platform/console/console.h"

// An unknown option, a help or version request, a missing parameter, "*" in
// the deletion directory. Sets RefPattern and DelPattern from slots 1 and 2.
void CheckParameters(RunState& state, Console& console, const CommandLine& command_line);

// Ends the run with the message for a deletion directory that holds a "*", or
// a "." while it names no directory.
[[noreturn]] void ShowExtensionMessage(Console& console);
