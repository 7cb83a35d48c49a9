// The console services on a POSIX host: UTF-8 on a terminal (the terminal of
// standard output, else the controlling terminal, else a screen that exists
// only as a model), the line editor in raw mode, and redirected standard
// input and output; and the process's three standard streams made sure of.
#pragma once

#include <memory>

#include "platform/console/console.h"

std::unique_ptr<Console> MakePosixConsole();

// Called first, before anything else opens a file. A standard stream that
// the program was started without is opened on /dev/null for reading: input
// then reads as ended, output fails as a device would, and no directory that
// the run opens takes its number.
void KeepStandardStreamsTaken();
