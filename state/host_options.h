// The options of the host's own kind ("--" words of the command line), as the
// typed values that the stages of a run read.
#pragma once

struct HostOptions {
  // --trash: duplicates go to the trash instead of being deleted for good.
  bool trash = false;
};
