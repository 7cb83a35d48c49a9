// The checks of the parameters, made before anything else is done with them;
// the first that holds ends the run with its message (or the usage screen).
#pragma once

#include "main/run_state.h"
#include "platform/console.h"

// Help request, missing parameter, "." or "*" in the deletion directory.
// Sets RefPattern and DelPattern from slots 1 and 2.
void CheckParameters(RunState& state, Console& console);
