// The reference names, read from the listing of the reference pattern in the
// held reference directory once, and then looked up in memory. Names compare
// exactly, byte for byte.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "dupes/name_set.h"
#include "platform/files/file_system.h"
#include "platform/shared/text.h"

struct ReferenceNames {
  bool built = false;
  NameSet NameCache;
};

// Reads the listing of `ref_pattern` in `directory` through, once, into
// `references`; abandons any listing in progress.
void ReadReferenceListing(ReferenceNames& references, FileSystem& files,
                          const std::shared_ptr<HeldDirectory>& directory,
                          const Text& ref_pattern);

// -1 when `name` is among the names that the listing of `ref_pattern` in
// `directory` gives, 0 when it is not. The listing is read at the first call
// unless it was read before.
int16_t IsReferenceName(ReferenceNames& references, FileSystem& files,
                        const std::shared_ptr<HeldDirectory>& directory,
                        const Text& ref_pattern, std::string_view name);
