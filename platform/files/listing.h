// A listing: the bare names of the ordinary files of one held directory that
// a pattern names, given one at a time in directory order. Each listing
// walks on its own; starting or ending another leaves it alone.
#pragma once

#include <optional>

#include "platform/shared/text.h"

class Listing {
 public:
  virtual ~Listing() = default;

  // The next name; nothing once none is left, and from then on. Throws
  // DosError on a failure of the listing.
  virtual std::optional<Text> Next() = 0;
};
