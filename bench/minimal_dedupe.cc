// minimal_dedupe REF DEL [--keep]: the physical minimum of the job that the
// benchmark gives dupezap. Lists each directory once, keeps the reference
// names in a hash set and unlinks the deletion directory's files whose names
// are in it; with --keep it only lists and looks up. Prints the count.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {

bool ReadNames(const char* path, std::unordered_set<std::string>& names) {
  DIR* dir = opendir(path);
  if (dir == nullptr) return false;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_type == DT_REG) names.emplace(entry->d_name);
  }
  closedir(dir);
  return true;
}

// The number of files of `path` named in `names`, each unlinked unless
// `keep`; -1 on failure.
long SettleDuplicates(const char* path, const std::unordered_set<std::string>& names, bool keep) {
  DIR* dir = opendir(path);
  if (dir == nullptr) return -1;
  long count = 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_type != DT_REG) continue;
    if (!names.contains(entry->d_name)) continue;
    if (!keep && unlinkat(dirfd(dir), entry->d_name, 0) != 0) return -1;
    ++count;
  }
  closedir(dir);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const bool keep = argc > 3 && std::strcmp(argv[3], "--keep") == 0;
  if (argc < 3) {
    std::fprintf(stderr, "usage: minimal_dedupe REF DEL [--keep]\n");
    return 2;
  }
  std::unordered_set<std::string> names;
  if (!ReadNames(argv[1], names)) return 1;
  const long count = SettleDuplicates(argv[2], names, keep);
  if (count < 0) return 1;
  std::printf("%ld\n", count);
  return 0;
}
