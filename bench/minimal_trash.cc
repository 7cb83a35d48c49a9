// minimal_trash REF DEL TRASH: the physical minimum of what dupezap /Y
// --trash does, for the trash benchmark. Lists each directory once, keeps
// the reference names in a hash set, and moves each file of DEL whose name
// is in it into the trash directory TRASH (made with its files/ and info/
// when missing): the info file made exclusively and written (the path
// percent-encoded, the local time), then the file renamed without replacing.
// TRASH's missing parents are made too.
// No checks, no other name tried, no output but the count.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_set>

#include "bench/minimal_names.h"

namespace {

void Encode(const char* bytes, std::string& out) {
  static const char kHex[] = "0123456789ABCDEF";
  for (const char* c = bytes; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (isalnum(byte) || std::strchr("-_.!~*'()/", byte) != nullptr) {
      out += *c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
}

int OpenOrMake(int at, const char* name) {
  mkdirat(at, name, 0700);
  return openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: minimal_trash REF DEL TRASH\n");
    return 2;
  }
  std::unordered_set<std::string> names;
  if (!ReadNames(argv[1], names)) return 1;
  char deletion[PATH_MAX];
  if (realpath(argv[2], deletion) == nullptr) return 1;
  const std::string trash_path = argv[3];
  for (size_t slash = trash_path.find('/', 1); slash != std::string::npos;
       slash = trash_path.find('/', slash + 1)) {
    mkdir(trash_path.substr(0, slash).c_str(), 0700);
  }
  const int trash = OpenOrMake(AT_FDCWD, argv[3]);
  const int files = OpenOrMake(trash, "files");
  const int info = OpenOrMake(trash, "info");
  DIR* dir = opendir(argv[2]);
  if (trash < 0 || files < 0 || info < 0 || dir == nullptr) return 1;
  std::string prefix = "[Trash Info]\nPath=";
  Encode(deletion, prefix);
  prefix += '/';
  long count = 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_type != DT_REG || !names.contains(entry->d_name)) continue;
    std::string text = prefix;
    Encode(entry->d_name, text);
    const time_t now = time(nullptr);
    struct tm local;
    char date[32];
    localtime_r(&now, &local);
    strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    text += "\nDeletionDate=";
    text += date;
    text += "\n";
    const std::string info_name = std::string(entry->d_name) + ".trashinfo";
    const int fd = openat(info, info_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        close(fd) != 0) {
      return 1;
    }
    if (renameat2(dirfd(dir), entry->d_name, files, entry->d_name, RENAME_NOREPLACE) != 0) return 1;
    ++count;
  }
  closedir(dir);
  std::printf("%ld\n", count);
  return 0;
}
