/*
 * Changes the working directory, then has the services forget their directories.
 */
#include "platform/memory_file_system.h"

void MemoryFileSystem::SetCurrentDirectory(const std::string& path) {
  host_->SetWorkingDirectory(path);
  services_.ForgetDirectories();
}
