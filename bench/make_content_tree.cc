// make_content_tree ROOT PAIRS SIZE: makes ROOT/REF and ROOT/DEL with PAIRS
// files each, under the same names (p000000, p000001, ...), every file SIZE
// bytes; the two files of an even pair hold the same bytes, those of an odd
// pair differ in their last byte only, so that telling them apart reads
// them whole. The bytes vary within a file and from pair to pair.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr size_t kChunk = 1 << 20;

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// One file of `size` bytes from `pattern`, whose last byte is flipped when
// `flip` holds.
bool MakeFile(const std::string& path, size_t size, std::vector<char>& pattern, bool flip) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t done = 0; ok && done < size;) {
    const size_t chunk = size - done < kChunk ? size - done : kChunk;
    const bool last = done + chunk == size;
    if (last && flip) pattern[chunk - 1] = static_cast<char>(pattern[chunk - 1] ^ 0x55);
    ok = WriteAll(fd, pattern.data(), chunk);
    if (last && flip) pattern[chunk - 1] = static_cast<char>(pattern[chunk - 1] ^ 0x55);
    done += chunk;
  }
  return close(fd) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_content_tree ROOT PAIRS SIZE\n");
    return 2;
  }
  const std::string root = argv[1];
  const long pairs = std::strtol(argv[2], nullptr, 10);
  const size_t size = std::strtoul(argv[3], nullptr, 10);
  if (pairs < 1 || size < 1) return 2;
  for (const char* directory : {"/REF", "/DEL"}) {
    if (mkdir((root + directory).c_str(), 0755) != 0 && errno != EEXIST) return 1;
  }
  std::vector<char> pattern(kChunk);
  for (long pair = 0; pair < pairs; ++pair) {
    for (size_t i = 0; i < kChunk && i < size; ++i) {
      pattern[i] = static_cast<char>((i * 131 + static_cast<size_t>(pair) * 7 + i / 4099) & 0xff);
    }
    char name[32];
    std::snprintf(name, sizeof name, "p%06ld", pair);
    if (!MakeFile(root + "/REF/" + name, size, pattern, false) ||
        !MakeFile(root + "/DEL/" + name, size, pattern, pair % 2 == 1)) {
      std::fprintf(stderr, "make_content_tree: cannot make %s\n", name);
      return 1;
    }
  }
  return 0;
}
