// The DOS error numbers that host errno values become, one table for
// listings and one for deletions.
#pragma once

#include <cstdint>

// A failure met while resolving, listing or identifying a directory.
int16_t ListingErrorNumber(int error);

// A failure met while deleting a file.
int16_t DeletionErrorNumber(int error);

using HostErrorMapping = int16_t (*)(int error);
