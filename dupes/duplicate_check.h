// The check made just before a duplicate is put to the user or deleted: it
// must still be an ordinary file in the held deletion directory, and its
// reference copy an ordinary file in the held reference directory, so that
// a copy that went meanwhile never costs the last one.
#pragma once

#include <string_view>

#include "dupes/run_context.h"

// The duplicate's state in the deletion directory when both still stand;
// FileState::kNone when either went or is no ordinary file any more (the
// duplicate is then passed over, like an entry that vanished). Two status
// calls on the held directories, nothing more.
FileState CheckDuplicate(RunContext& run, std::string_view bare_name);
