// minimal_tree REF DEL: the physical minimum of what dupezap --recursive
// /Y does, making the same walk and the same checks. Each pair of
// directories is opened once (O_RDONLY, which both locks and lists), the
// reference locked shared and the deletion directory exclusive; the
// reference's file names go into a hash set, the deletion directory is
// read whole, and each of its files named in the set is unlinked after a
// status of it and of its reference copy; then each visible subdirectory
// is opened from both held parents without following a link (the deletion
// side on its own mount only), checked to be neither named directory, and
// walked, depth first. Prints the count of files unlinked.
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

struct Identity {
  dev_t device;
  ino_t inode;
};

Identity top_reference;
Identity top_deletion;
long removed = 0;

bool Same(const struct stat& status, const Identity& identity) {
  return status.st_dev == identity.device && status.st_ino == identity.inode;
}

// Reads the entries of the directory open as `fd` (from its start) into
// `files` (ordinary files) and `directories` (visible directories).
bool ReadEntries(int fd, std::vector<std::string>* files, std::vector<std::string>* directories) {
  const int own = openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) return false;
  DIR* dir = fdopendir(own);
  if (dir == nullptr) {
    close(own);
    return false;
  }
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    if (entry->d_type == DT_REG && files != nullptr) files->emplace_back(entry->d_name);
    if (entry->d_type == DT_DIR && directories != nullptr) {
      directories->emplace_back(entry->d_name);
    }
  }
  closedir(dir);
  return true;
}

int OpenOnSameMount(int parent, const char* name) {
  struct open_how how {};
  how.flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  how.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_SYMLINKS;
  return static_cast<int>(syscall(SYS_openat2, parent, name, &how, sizeof how));
}

bool Walk(int reference, int deletion) {
  if (flock(reference, LOCK_SH | LOCK_NB) != 0 || flock(deletion, LOCK_EX | LOCK_NB) != 0) {
    return true;  // held by another run: passed over
  }
  std::vector<std::string> reference_files;
  std::vector<std::string> files;
  std::vector<std::string> directories;
  if (!ReadEntries(reference, &reference_files, nullptr) ||
      !ReadEntries(deletion, &files, &directories)) {
    return false;
  }
  const std::unordered_set<std::string> names(reference_files.begin(), reference_files.end());
  for (const std::string& name : files) {
    if (!names.contains(name)) continue;
    struct stat duplicate;
    struct stat copy;
    if (fstatat(deletion, name.c_str(), &duplicate, AT_SYMLINK_NOFOLLOW) != 0 ||
        fstatat(reference, name.c_str(), &copy, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(duplicate.st_mode) || !S_ISREG(copy.st_mode)) {
      continue;
    }
    if (unlinkat(deletion, name.c_str(), 0) != 0) return false;
    ++removed;
  }
  for (const std::string& name : directories) {
    const int sub_reference =
        openat(reference, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub_reference < 0) continue;
    const int sub_deletion = OpenOnSameMount(deletion, name.c_str());
    struct stat reference_status;
    struct stat deletion_status;
    bool fine = true;
    if (sub_deletion >= 0 && fstat(sub_reference, &reference_status) == 0 &&
        fstat(sub_deletion, &deletion_status) == 0 && !Same(deletion_status, top_reference) &&
        !Same(reference_status, top_deletion)) {
      fine = Walk(sub_reference, sub_deletion);
    }
    if (sub_deletion >= 0) close(sub_deletion);
    close(sub_reference);
    if (!fine) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: minimal_tree REF DEL\n");
    return 2;
  }
  const int reference = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int deletion = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat status;
  if (reference < 0 || deletion < 0) return 1;
  if (fstat(reference, &status) != 0) return 1;
  top_reference = {status.st_dev, status.st_ino};
  if (fstat(deletion, &status) != 0) return 1;
  top_deletion = {status.st_dev, status.st_ino};
  if (!Walk(reference, deletion)) return 1;
  std::printf("%ld\n", removed);
  return 0;
}
