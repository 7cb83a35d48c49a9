// What every stage of a run works on: the shared state, the reference names
// read so far, and the platform services.
#pragma once

#include "dupes/reference_names.h"
#include "main/run_state.h"
#include "platform/console.h"
#include "platform/file_system.h"

struct RunContext {
  RunContext(FileSystem& file_system, Console& console_services)
      : files(file_system), console(console_services) {}

  RunState state;
  ReferenceNames references;
  FileSystem& files;
  Console& console;
};
