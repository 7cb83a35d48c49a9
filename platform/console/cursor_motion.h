// The terminal output that takes the real cursor from where a ScreenModel has
// it to another place on the screen, by relative moves only (CUU, CUD, CUF,
// CUB), so it is right wherever the run started on the screen.
#pragma once

#include <string>

#include "platform/console/screen_model.h"

// Moves the model's cursor to `row`, `column` (clamped to the screen) and gives
// the escape sequences that move the terminal's cursor the same way.
std::string MoveCursorSequence(ScreenModel& screen, int row, int column);
