// Compares the bytes of a duplicate with those of its reference copy, both
// read through their held directories with one fixed buffer each, from start
// to end, stopping at the first difference.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/files/file_system.h"

enum class ContentVerdict {
  kSame,        // the same size and the same bytes
  kDifferent,   // another size, other bytes, or no longer the file checked
  kUnreadable,  // either file could not be read
  kGone,        // either file is no ordinary file of that name any more
};

// What a comparison found, and the statuses of the two files as read.
struct ContentComparison {
  ContentVerdict verdict = ContentVerdict::kGone;
  FileIdentity duplicate;
  FileIdentity copy;
};

// Whether the file is still as `earlier` saw it: the same device and inode,
// size, and modification and change times.
bool Unchanged(const FileIdentity& now, const FileIdentity& earlier);

class ContentComparer {
 public:
  // Each file's buffer: large enough that a read costs little beside the
  // copy it makes, small enough to stay in the processor's caches.
  static constexpr size_t kBufferSize = 256 * 1024;

  // Compares entry `name` of `deletion`, whose status the check took as
  // `duplicate`, with the entry of the same name of `reference`, taken as
  // `copy`. Only files of equal size are opened; two names of one inode are
  // the same without reading. An open file must be the very file that was
  // checked, unchanged.
  ContentComparison Compare(FileSystem& files, HeldDirectory& deletion, HeldDirectory& reference,
                            std::string_view name, const FileStatus& duplicate,
                            const FileStatus& copy);

 private:
  ContentVerdict CompareOpened(FileReader& duplicate, FileReader& copy, uint64_t size);

  // Both buffers, made at the first comparison that reads.
  std::unique_ptr<char[]> buffers_;
};
