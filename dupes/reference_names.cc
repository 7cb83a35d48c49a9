#include "dupes/reference_names.h"

void ReadReferenceListing(ReferenceNames& references, FileSystem& files,
                          const std::shared_ptr<HeldDirectory>& directory,
                          const Text& ref_pattern) {
  for (Text name = files.ListFirst(directory, ref_pattern); !name.empty();
       name = files.ListNext()) {
    references.NameCache.Insert(name);
  }
  references.built = true;
}

int16_t IsReferenceName(ReferenceNames& references, FileSystem& files,
                        const std::shared_ptr<HeldDirectory>& directory,
                        const Text& ref_pattern, std::string_view name) {
  if (!references.built) ReadReferenceListing(references, files, directory, ref_pattern);
  return references.NameCache.Contains(name) ? -1 : 0;
}
