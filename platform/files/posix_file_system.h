// The file services on the real host file system.
#pragma once

#include <memory>

#include "platform/files/file_system.h"

std::unique_ptr<FileSystem> MakePosixFileSystem();
