// The reference names, read from the listing of the reference pattern in the
// held reference directory once, and then looked up in memory. Names compare
// exactly, byte for byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "dupes/name_set.h"
#include "platform/files/listing.h"

struct ReferenceNames {
  NameSet NameCache;
};

// Reads `listing`, the listing of the reference pattern, through into
// `references`.
void ReadReferenceListing(ReferenceNames& references, Listing& listing);

// -1 when `name` is among the names read into `references`, 0 when it is
// not.
int16_t IsReferenceName(const ReferenceNames& references, std::string_view name);
