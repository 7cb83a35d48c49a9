// With --same-content, the part of the check before a duplicate's question,
// deletion or listed line that looks at the bytes: the first check of a
// duplicate compares it with its reference copy; every later one makes sure
// that neither file changed since. A duplicate that differs is kept and
// counted; one that cannot be read is kept, shown and counted.
#pragma once

#include <string_view>

#include "dupes/run_context.h"

// Whether the duplicate `bare_name` still has the bytes of its reference
// copy; `duplicate` and `copy` are the statuses that the check just took,
// of two ordinary files. The first call for a duplicate compares the
// contents and then takes both statuses again, to see that nothing changed
// while they were read; it adds 1 to DifferentCount for a file that differs
// or changed, prints CurrentName and " [ILLISIBLE]" and adds 1 to
// UncomparedCount for one that could not be read. A later call compares the
// statuses given with those of the comparison, and counts a changed file as
// one that differs, once.
bool HasSameContent(RunContext& run, std::string_view bare_name, const FileStatus& duplicate,
                    const FileStatus& copy);
