/*
 * Drains a listing into a NameSet, where repeated names collapse, and answers later lookups from
 * it.
 */
#include "dupes/reference_names.h"

void ReadReferenceListing(ReferenceNames& references, Listing& listing) {
  while (std::optional<Text> name = listing.Next()) references.NameCache.Insert(*name);
}

int16_t IsReferenceName(const ReferenceNames& references, std::string_view name) {
  return references.NameCache.Contains(name) ? -1 : 0;
}
