/*
 * Makes, lists, reads and removes files for the benchmark programs through POSIX calls. Entries
 * are created and removed relative to an open directory descriptor, so the kernel need not resolve
 * the whole path again for each name. Fail turns errno into the exception that callers see, while
 * ReadFile returns an empty string instead.
 */
#include "bench/file_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Reads errno, so it must come straight after the failing call.
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

bool IsDotOrDotDot(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Empties the directory open as `fd` (which it closes) and all below it.
void EmptyDirectory(int fd, const std::string& path) {
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) Fail("cannot read", path);
  while (dirent* entry = readdir(dir)) {
    if (IsDotOrDotDot(entry->d_name)) continue;
    // Tried without a stat first: files and symbolic links go here, and a directory is refused
    // with EISDIR (Linux) or EPERM (POSIX) and falls through to the descent.
    if (unlinkat(fd, entry->d_name, 0) == 0) continue;
    if (errno != EISDIR && errno != EPERM) Fail("cannot remove", path + "/" + entry->d_name);
    const int sub = openat(fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) Fail("cannot open", path + "/" + entry->d_name);
    EmptyDirectory(sub, path + "/" + entry->d_name);
    // Succeeds only on an empty directory, hence after the recursion.
    if (unlinkat(fd, entry->d_name, AT_REMOVEDIR) != 0) Fail("cannot remove", path);
  }
  // Also closes `fd`, which the stream has owned since fdopendir.
  closedir(dir);
}

// Makes an empty file in `directory` for each of `names`; a name that is
// already there is a failure unless `existing_ok`.
void MakeFiles(const std::string& directory, const std::vector<std::string>& names,
               bool existing_ok) {
  const int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) Fail("cannot open", directory);
  for (const std::string& name : names) {
    const int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // O_EXCL makes an existing name fail with EEXIST, which leaves that file untouched and is
    // forgiven only when restoring.
    if (fd < 0 && !(existing_ok && errno == EEXIST)) Fail("cannot make", directory + "/" + name);
    if (fd >= 0) close(fd);
  }
  close(dir);
}

}  // namespace

void MakeDirectoryOfFiles(const std::string& directory, const std::vector<std::string>& names) {
  if (mkdir(directory.c_str(), 0755) != 0) Fail("cannot make", directory);
  MakeFiles(directory, names, false);
}

void RestoreFiles(const std::string& directory, const std::vector<std::string>& names) {
  MakeFiles(directory, names, true);
}

std::vector<std::string> FileNames(const std::string& directory) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) Fail("cannot read", directory);
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_type == DT_REG) names.emplace_back(entry->d_name);
  }
  closedir(dir);
  // readdir promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

void RemoveTree(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return;
    // A path that is a plain file is unlinked itself.
    if (errno == ENOTDIR && unlink(path.c_str()) == 0) return;
    Fail("cannot open", path);
  }
  EmptyDirectory(fd, path);
  if (rmdir(path.c_str()) != 0) Fail("cannot remove", path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
