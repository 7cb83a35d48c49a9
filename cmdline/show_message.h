// Prints a message about the command line, alone on its line, or the usage
// screen, and ends the run.
#pragma once

#include "platform/console/console.h"
#include "platform/shared/text.h"

// With a text: prints it and ends the run with exit code 2. With the empty
// text: prints the usage screen and ends the run with exit code 0.
[[noreturn]] void ShowMessage(Console& console, const Text& message);
