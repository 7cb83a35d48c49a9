// One whole run of the program over given services, from the arguments to
// the way it ends; the process's main only adds the real services and turns
// the outcome into its exit.
#pragma once

#include <string>
#include <vector>

#include "dupes/run_context.h"
#include "platform/console/console.h"
#include "platform/files/file_system.h"

struct RunOutcome {
  int exit_code = 0;
  int break_signal = 0;  // when not 0, the run ended on this break request
};

// `tree_walk`: how many pairs of directories a walk of trees has under way
// at once; the program measures, the tests and the bench may choose.
RunOutcome RunDupeZap(const std::vector<std::string>& arguments, FileSystem& files,
                      Console& console, TreeWalkChoice tree_walk = {});
