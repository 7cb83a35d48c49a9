// minimal_compare REF DEL: the physical minimum of what a run with
// --same-content does, which the content benchmark measures dupezap
// against. Lists each directory once, keeps the reference names in a hash
// set, and for each file of the deletion directory whose name is in it
// opens both files through the directories' descriptors, compares their
// sizes and then their bytes through one buffer of 256 KiB each (the same
// reads as dupezap's), stopping at the first difference. Prints the path of
// each identical file as DEL/name, then the count of identical files and the
// count of different ones.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>

#include "bench/minimal_names.h"

namespace {

constexpr size_t kBuffer = 256 * 1024;

// Fills `buffer` with `size` bytes or up to the end; how many.
ssize_t Fill(int fd, char* buffer, size_t size) {
  size_t filled = 0;
  while (filled < size) {
    const ssize_t got = read(fd, buffer + filled, size - filled);
    if (got < 0) return -1;
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(filled);
}

int OpenForReading(int directory, const char* name) {
  const int fd = openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NOATIME | O_CLOEXEC);
  if (fd >= 0) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return fd;
}

// 1 when the two files hold the same bytes, 0 when not, -1 on failure.
int Same(int deletion, int reference, const char* name, char* ours, char* theirs) {
  const int a = OpenForReading(deletion, name);
  if (a < 0) return -1;
  const int b = OpenForReading(reference, name);
  if (b < 0) {
    close(a);
    return -1;
  }
  struct stat sa;
  struct stat sb;
  int result = -1;
  if (fstat(a, &sa) == 0 && fstat(b, &sb) == 0) {
    result = sa.st_size == sb.st_size ? 1 : 0;
    for (off_t left = sa.st_size; result == 1 && left > 0;) {
      const size_t chunk = left < static_cast<off_t>(kBuffer) ? static_cast<size_t>(left) : kBuffer;
      if (Fill(a, ours, chunk) != static_cast<ssize_t>(chunk) ||
          Fill(b, theirs, chunk) != static_cast<ssize_t>(chunk)) {
        result = -1;
      } else if (std::memcmp(ours, theirs, chunk) != 0) {
        result = 0;
      }
      left -= static_cast<off_t>(chunk);
    }
  }
  close(a);
  close(b);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: minimal_compare REF DEL\n");
    return 2;
  }
  std::unordered_set<std::string> names;
  if (!ReadNames(argv[1], names)) return 1;
  const int reference = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = opendir(argv[2]);
  if (reference < 0 || dir == nullptr) return 1;
  std::unique_ptr<char[]> buffers(new char[2 * kBuffer]);
  long same = 0;
  long different = 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_type != DT_REG || !names.contains(entry->d_name)) continue;
    const int result =
        Same(dirfd(dir), reference, entry->d_name, buffers.get(), buffers.get() + kBuffer);
    if (result < 0) return 1;
    if (result == 1) {
      std::printf("DEL/%s\n", entry->d_name);
      ++same;
    } else {
      ++different;
    }
  }
  closedir(dir);
  close(reference);
  std::printf("%ld %ld\n", same, different);
  return 0;
}
