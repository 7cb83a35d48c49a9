/*
 * Builds the DOS file services over a newly made host, owned through shared_ptr.
 */
#include "platform/files/posix_file_system.h"

#include "platform/files/dos_file_system.h"
#include "platform/files/host/posix_host.h"

std::unique_ptr<FileSystem> MakePosixFileSystem() {
  return std::make_unique<DosFileSystem>(std::make_shared<PosixHost>());
}
