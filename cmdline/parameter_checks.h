// The checks of the parameters, made before anything else is done with them;
// the first that holds ends the run with its message (or the usage screen).
#pragma once

#include <cstddef>

#include "state/run_state.h"
#include "platform/console/console.h"

// Help or version request, missing parameter, "*" in the deletion directory.
// Sets RefPattern and DelPattern from slots 1 and 2.
// `argument_count` is the number of arguments given, empty ones included:
// none at all is a help request, while an empty first one is a missing
// parameter.
void CheckParameters(RunState& state, Console& console, size_t argument_count);

// Ends the run with the message for a deletion directory that holds a "*", or
// a "." while it names no directory.
[[noreturn]] void ShowExtensionMessage(Console& console);
