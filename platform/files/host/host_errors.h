// The DOS error numbers that host errno values become, one table for
// listings and one for deletions.
#pragma once

#include "platform/shared/dos_error.h"

// A failure met while resolving, listing or identifying a directory.
DosErrorNumber ListingErrorNumber(int error);

// A failure met while deleting a file.
DosErrorNumber DeletionErrorNumber(int error);

using HostErrorMapping = DosErrorNumber (*)(int error);
