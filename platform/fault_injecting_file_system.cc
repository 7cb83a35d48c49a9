/*
 * Each service call first enters faults_ under its own kind and only then goes on to the wrapped
 * file system, so when Enter throws, the inner call is never made and the inner state stays as it
 * was.
 */
#include "platform/fault_injecting_file_system.h"

Text FaultInjectingFileSystem::ListFirst(const Text& pattern) {
  faults_.Enter(FileServiceCall::kListFirst);
  return inner_.ListFirst(pattern);
}

Text FaultInjectingFileSystem::ListNext() {
  faults_.Enter(FileServiceCall::kListNext);
  return inner_.ListNext();
}

void FaultInjectingFileSystem::DeleteFiles(const Text& path) {
  faults_.Enter(FileServiceCall::kDeleteFiles);
  inner_.DeleteFiles(path);
}

bool FaultInjectingFileSystem::ListsExactly(const Text& path) {
  faults_.Enter(FileServiceCall::kListsExactly);
  return inner_.ListsExactly(path);
}

std::optional<DirectoryIdentity> FaultInjectingFileSystem::IdentifyDirectory(
    const Text& pattern) {
  faults_.Enter(FileServiceCall::kIdentifyDirectory);
  return inner_.IdentifyDirectory(pattern);
}
