#include "platform/memory_file_system.h"

MemoryFileSystem::MemoryFileSystem()
    : host_(std::make_shared<MemoryHost>()), services_(host_) {}

void MemoryFileSystem::SetCurrentDirectory(const std::string& path) {
  host_->SetWorkingDirectory(path);
  services_.ForgetDirectories();
}

Text MemoryFileSystem::ListFirst(const Text& pattern) {
  faults_.Enter(FileServiceCall::kListFirst);
  return services_.ListFirst(pattern);
}

Text MemoryFileSystem::ListNext() {
  faults_.Enter(FileServiceCall::kListNext);
  return services_.ListNext();
}

void MemoryFileSystem::DeleteFiles(const Text& path) {
  faults_.Enter(FileServiceCall::kDeleteFiles);
  services_.DeleteFiles(path);
}

bool MemoryFileSystem::ListsExactly(const Text& path) {
  faults_.Enter(FileServiceCall::kListsExactly);
  return services_.ListsExactly(path);
}

std::optional<DirectoryIdentity> MemoryFileSystem::IdentifyDirectory(const Text& pattern) {
  faults_.Enter(FileServiceCall::kIdentifyDirectory);
  return services_.IdentifyDirectory(pattern);
}
