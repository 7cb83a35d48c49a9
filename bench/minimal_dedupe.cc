// minimal_dedupe REF DEL [--keep] [--checked]: the physical minimum of the
// job that the benchmark gives dupezap. Lists each directory once, keeps the
// reference names in a hash set and unlinks the deletion directory's files
// whose names are in it; with --keep it only lists and looks up. With
// --checked it also makes, per duplicate, the system calls of dupezap's
// checks (a stat of the duplicate and of its reference copy before the
// unlink, or where the unlink would be with --keep), to show what they
// cost. Prints the count.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "bench/minimal_names.h"

namespace {

struct Mode {
  bool deletes = true;
  bool checked = false;
};

bool Present(int directory, const char* name) {
  struct stat status;
  return fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// Unlinks `name` from `directory`, with the checks when `mode` asks for them;
// false on failure.
bool Settle(int directory, int reference, const char* name, Mode mode) {
  if (mode.checked && (!Present(directory, name) || !Present(reference, name))) return false;
  return !mode.deletes || unlinkat(directory, name, 0) == 0;
}

// The number of files of `path` named in `names`, each settled as `mode`
// says; -1 on failure.
long SettleDuplicates(const char* path, int reference, const std::unordered_set<std::string>& names,
                      Mode mode) {
  DIR* dir = opendir(path);
  if (dir == nullptr) return -1;
  long count = 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_type != DT_REG) continue;
    if (!names.contains(entry->d_name)) continue;
    if (!Settle(dirfd(dir), reference, entry->d_name, mode)) return -1;
    ++count;
  }
  closedir(dir);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: minimal_dedupe REF DEL [--keep] [--checked]\n");
    return 2;
  }
  Mode mode;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep") == 0) {
      mode.deletes = false;
    } else if (std::strcmp(argv[i], "--checked") == 0) {
      mode.checked = true;
    } else {
      std::fprintf(stderr, "minimal_dedupe: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  std::unordered_set<std::string> names;
  if (!ReadNames(argv[1], names)) return 1;
  const int reference = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (reference < 0) return 1;
  const long count = SettleDuplicates(argv[2], reference, names, mode);
  close(reference);
  if (count < 0) return 1;
  std::printf("%ld\n", count);
  return 0;
}
