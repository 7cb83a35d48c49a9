/*
 * Compares two files with the cheapest tests first: size, then inode, and only then the bytes.
 * Compare opens both sides through Open, which rejects a file that is no longer the one checked,
 * and CompareOpened reads them in step through Fill. The verdict goes back with the identities it
 * rests on, so that a caller can test them later with Unchanged.
 */
#include "dupes/content_compare.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Reads until `buffer` holds `size` bytes or the file ends: how many it
// holds; nothing when a read failed.
std::optional<size_t> Fill(FileReader& reader, char* buffer, size_t size) {
  size_t filled = 0;
  // A read may return less than asked before the end of the file, so short reads are joined:
  // 200000 bytes, then 62144, fill a chunk of 262144. Only a read of zero bytes ends the loop
  // early without an error.
  while (filled < size) {
    const std::optional<size_t> got = reader.Read(buffer + filled, size - filled);
    if (!got) return std::nullopt;
    if (*got == 0) break;
    filled += *got;
  }
  return filled;
}

// Opens one side; the verdict that ends the comparison when it cannot go on
// with the file that was checked.
std::optional<ContentVerdict> Open(FileSystem& files, HeldDirectory& directory,
                                   std::string_view name, const FileStatus& checked,
                                   OpenedFile& opened) {
  opened = files.OpenForReading(directory, name);
  if (opened.outcome == OpenOutcome::kGone) return ContentVerdict::kGone;
  if (opened.outcome == OpenOutcome::kUnreadable) return ContentVerdict::kUnreadable;
  // The name may have passed to another file since the check, or the file may have been written
  // to; the status that came with the opened file shows either.
  if (!Unchanged(opened.status.identity, checked.identity)) return ContentVerdict::kDifferent;
  return std::nullopt;
}

}  // namespace

bool Unchanged(const FileIdentity& now, const FileIdentity& earlier) {
  return SameInode(now, earlier) && now.size == earlier.size &&
         now.modification_seconds == earlier.modification_seconds &&
         now.modification_nanoseconds == earlier.modification_nanoseconds &&
         now.change_seconds == earlier.change_seconds &&
         now.change_nanoseconds == earlier.change_nanoseconds;
}

ContentComparison ContentComparer::Compare(FileSystem& files, HeldDirectory& deletion,
                                           HeldDirectory& reference, std::string_view name,
                                           const FileStatus& duplicate, const FileStatus& copy) {
  ContentComparison comparison{ContentVerdict::kDifferent, duplicate.identity, copy.identity};
  if (duplicate.identity.size != copy.identity.size) return comparison;
  if (SameInode(duplicate.identity, copy.identity)) {
    comparison.verdict = ContentVerdict::kSame;
    return comparison;
  }
  OpenedFile opened_duplicate;
  if (auto verdict = Open(files, deletion, name, duplicate, opened_duplicate)) {
    comparison.verdict = *verdict;
    return comparison;
  }
  OpenedFile opened_copy;
  if (auto verdict = Open(files, reference, name, copy, opened_copy)) {
    comparison.verdict = *verdict;
    return comparison;
  }
  comparison.duplicate = opened_duplicate.status.identity;
  comparison.copy = opened_copy.status.identity;
  comparison.verdict =
      CompareOpened(*opened_duplicate.reader, *opened_copy.reader, duplicate.identity.size);
  return comparison;
}

// A file that ends before its size was read changed meanwhile; one that
// grew shows in its times, which the caller compares again.
ContentVerdict ContentComparer::CompareOpened(FileReader& duplicate, FileReader& copy,
                                              uint64_t size) {
  if (size == 0) return ContentVerdict::kSame;
  // One block serves both sides, a half each, and is kept for later comparisons. It starts
  // uninitialised: memcmp runs only after both halves are known to hold a full chunk.
  if (!buffers_) buffers_ = std::make_unique_for_overwrite<char[]>(2 * kBufferSize);
  char* const ours = buffers_.get();
  char* const theirs = ours + kBufferSize;
  for (uint64_t left = size; left > 0;) {
    // The minimum is taken in 64 bits before the cast, so a large size is not cut short. A size of
    // 600000 gives chunks of 262144, 262144 and 75712.
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(left, kBufferSize));
    const std::optional<size_t> got_ours = Fill(duplicate, ours, chunk);
    if (!got_ours) return ContentVerdict::kUnreadable;
    const std::optional<size_t> got_theirs = Fill(copy, theirs, chunk);
    if (!got_theirs) return ContentVerdict::kUnreadable;
    if (*got_ours != chunk || *got_theirs != chunk) return ContentVerdict::kDifferent;
    if (std::memcmp(ours, theirs, chunk) != 0) return ContentVerdict::kDifferent;
    left -= chunk;
  }
  return ContentVerdict::kSame;
}
