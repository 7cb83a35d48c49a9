// The prompt that holds the screen after a break or a last-resort report
// until a key is pressed, shown only at an unredirected console.
#pragma once

#include "platform/console.h"

// Nothing when input or output is redirected. Never throws.
void ShowKeyPrompt(Console& console) noexcept;
