// The prompt that holds the screen after a break or a last-resort report
// until a key is pressed, shown only at an unredirected console.
#pragma once

#include "platform/console/console.h"

// Nothing when input or output is redirected. Never throws. A request to
// stop from outside ends the prompt at once; gives its signal, else 0.
int ShowKeyPrompt(Console& console) noexcept;
