/*
 * Reports a call to faults_ under its own FileServiceCall value, then hands it to the
 * ForwardingFileSystem method of the same name; an exception from Enter therefore stops the call
 * before any forwarding.
 */
#include "platform/files/fault_injecting_file_system.h"

std::shared_ptr<HeldDirectory> FaultInjectingFileSystem::HoldDirectory(const Text& pattern) {
  faults_.Enter(FileServiceCall::kHoldDirectory);
  return ForwardingFileSystem::HoldDirectory(pattern);
}

Text FaultInjectingFileSystem::ListFirst(const std::shared_ptr<HeldDirectory>& directory,
                                         const Text& pattern) {
  // If this throws, the forwarded ListFirst has not run, so a listing in progress is not
  // abandoned.
  faults_.Enter(FileServiceCall::kListFirst);
  return ForwardingFileSystem::ListFirst(directory, pattern);
}

Text FaultInjectingFileSystem::ListNext() {
  faults_.Enter(FileServiceCall::kListNext);
  return ForwardingFileSystem::ListNext();
}

FileStatus FaultInjectingFileSystem::StatusOf(HeldDirectory& directory, std::string_view name) {
  // StateOf is not virtual and goes through StatusOf, so its calls are counted here too.
  faults_.Enter(FileServiceCall::kStateOf);
  return ForwardingFileSystem::StatusOf(directory, name);
}

void FaultInjectingFileSystem::RemoveFile(HeldDirectory& directory, std::string_view name) {
  faults_.Enter(FileServiceCall::kRemoveFile);
  ForwardingFileSystem::RemoveFile(directory, name);
}

bool FaultInjectingFileSystem::LockDirectory(HeldDirectory& directory, DirectoryLock lock) {
  faults_.Enter(FileServiceCall::kLockDirectory);
  return ForwardingFileSystem::LockDirectory(directory, lock);
}
