// The console services on a POSIX host: UTF-8 on a terminal (the terminal of
// standard output, else the controlling terminal, else a screen that exists
// only as a model), the line editor in raw mode, and redirected standard
// input and output.
#pragma once

#include <memory>

#include "platform/console/console.h"

std::unique_ptr<Console> MakePosixConsole();
