// The program's whole life over the host's real file and console services:
// the language, the standard streams and the break monitor set up, the run,
// the terminal restored, and the end by the run's exit code or by the
// signal that stopped it. Shared by dupezap and by the build of it whose
// walk of trees the tests choose.
#pragma once

#include <string>
#include <vector>

#include "main/run.h"

// Runs dupezap on `arguments` (the words after the program's name) and
// returns its exit code; a run stopped by a signal ends the process by it.
int RunOnTheHost(const std::vector<std::string>& arguments, TreeWalkChoice tree_walk = {});
