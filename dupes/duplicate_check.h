// The check made just before a duplicate is put to the user or deleted: it
// must still be an ordinary file in the held deletion directory, its
// reference copy an ordinary file in the held reference directory, and the
// two must not be one file seen through two views, so that neither a copy
// that went meanwhile nor a view of the reference copy costs the last one.
#pragma once

#include <string_view>

#include "dupes/run_context.h"

// The duplicate's state in the deletion directory when both still stand;
// FileState::kNone when either went or is no ordinary file any more, or when
// the two are one file seen through two views of one tree (an overlay's merged
// view and its upper layer, a bind mount, or a layer's file that the merged
// view shows or whose data it reads): the duplicate is then passed over,
// like an entry that vanished. A hard link of the reference copy, a second name
// on its own file system, is a duplicate like any other: removing it leaves the
// copy. Two status calls on the held directories, nothing more (on an
// overlay, a status in each layer above one of them, and its attributes). A
// duplicate that the overlay's views cannot tell from its reference copy is
// passed over too, and shows CurrentName and " [VUE INCERTAINE]" and adds 1
// to UncertainCount, once. With --same-content, also kNone for a duplicate
// whose bytes are not (or are no longer known to be) those of its reference
// copy, which HasSameContent counts.
FileState CheckDuplicate(RunContext& run, std::string_view bare_name);
