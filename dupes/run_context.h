// What every stage of a run works on: the shared state, the host's options,
// the directories held since the checks, the reference names read so far,
// the comparison of contents, and the platform services. It stands with the
// duplicate handling, whose reference names and comparer it holds, so that
// state/ rests on the platform alone and the folders' includes run one way.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "dupes/content_compare.h"
#include "dupes/reference_names.h"
#include "platform/console/console.h"
#include "platform/files/file_system.h"
#include "platform/shared/dos_error.h"
#include "state/host_options.h"
#include "state/run_state.h"

// How many pairs of directories the walk of the two trees (--recursive) may
// have under way at once.
enum class TreeWalkWidth {
  kMeasured,  // several where the file system's statuses are round trips to
              // a server, else one
  kOne,       // one: the pairs one after the other
  kSeveral,   // several wherever the run does not ask (the tests, the bench)
};

struct TreeWalkChoice {
  TreeWalkWidth width = TreeWalkWidth::kMeasured;
  int pairs = 0;  // at most, when several; 0: the walk's own number
};

struct RunContext {
  RunContext(FileSystem& file_system, Console& console_services)
      : files(file_system), console(console_services) {}

  RunState state;
  HostOptions options;
  // Resolved once, at the checks, and acted on for the rest of the run.
  std::shared_ptr<HeldDirectory> reference;
  // nullptr when the deletion directory named nothing at the checks: its
  // listing is then empty for the whole run.
  std::shared_ptr<HeldDirectory> deletion;
  // The failure that resolving, identifying or locking the deletion
  // directory met (a malformed path, a drive that does not exist, a refused
  // access), kept as it was raised and raised again after the banner, before
  // the scan lists that directory.
  std::optional<DosError> deletion_failure;
  // The trash that duplicates go to with --trash, found at the first one.
  std::shared_ptr<HeldTrash> trash;
  ReferenceNames references;
  TreeWalkChoice tree_walk;
  // With --same-content: the buffers that contents are compared in, and
  // what the comparison found of the duplicate of this bare name, the last
  // one compared.
  ContentComparer comparer;
  Text compared_name;
  ContentComparison compared;
  // The bare name of the last duplicate kept because the views of an
  // overlay could not tell whether it is its reference copy, shown once.
  Text uncertain_name;
  FileSystem& files;
  Console& console;
};
