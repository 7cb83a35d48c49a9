// unlink_probe DIR N: whether a name that unlinkat removed can still be
// found on the file system of DIR, and what asking costs. Makes N empty
// files in a fresh folder under DIR, then for each: unlinkat, and when it
// succeeded, an fstatat of the same name. Prints how many removals
// succeeded, how many names a status still found after their removal, and
// the mean time of the unlinkat and of the status after it. The folder is
// removed at the end.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The name of file `i`.
const char* NameOf(long i, char (&name)[32]) {
  std::snprintf(name, sizeof name, "f%ld", i);
  return name;
}

double Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: unlink_probe DIR N\n");
    return 2;
  }
  const long files = std::atol(argv[2]);
  std::string folder = std::string(argv[1]) + "/unlink-probe.XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "unlink_probe: cannot make %s: %s\n", folder.c_str(), strerror(errno));
    return 1;
  }
  const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return 1;
  for (long i = 0; i < files; ++i) {
    char name[32];
    const int fd =
        openat(directory, NameOf(i, name), O_CREAT | O_WRONLY | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    close(fd);
  }
  long removed = 0;
  long still_found = 0;
  double unlink_seconds = 0;
  double status_seconds = 0;
  for (long i = 0; i < files; ++i) {
    char name[32];
    NameOf(i, name);
    const double before = Now();
    const int result = unlinkat(directory, name, 0);
    const double between = Now();
    unlink_seconds += between - before;
    if (result != 0) continue;
    ++removed;
    struct stat status;
    if (fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) == 0) ++still_found;
    status_seconds += Now() - between;
  }
  close(directory);
  rmdir(folder.c_str());
  std::printf(
      "%s: %ld of %ld removals succeeded, %ld names still found after; "
      "mean unlinkat %.1f us, status after it %.1f us\n",
      argv[1], removed, files, still_found,
      files > 0 ? unlink_seconds / static_cast<double>(files) * 1e6 : 0.0,
      removed > 0 ? status_seconds / static_cast<double>(removed) * 1e6 : 0.0);
  return still_found == 0 ? 0 : 1;
}
