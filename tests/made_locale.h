// Locales made for the tests from the system's locale sources (the package
// locales, which scripts/install-deps installs) into a folder of the test
// program's own, which the program under test is pointed to by LOCPATH: the
// tests need no locale of the machine's.
#pragma once

#include <string>

#include "tests/binary_runner.h"

// The environment of a program run in `locale` ("en_US.UTF-8": the sources
// en_US in the character set UTF-8), made at the first call: LOCPATH and
// LC_ALL.
Environment InLocale(const std::string& locale);

// The environment of a program run in English from the built catalogue
// (en_US.UTF-8, and no LANGUAGE, whatever the tests run with).
Environment InEnglish();

// A shell command that exports `environment`, for the shell line that
// starts the program at a terminal (tmux_screen.h).
std::string ExportCommand(const Environment& environment);
