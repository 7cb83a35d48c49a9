/*
 * Finds the programs to run and ties a temporary folder's life to an object's scope.
 */
#include "bench/scratch_directory.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "bench/file_tree.h"

std::string ProgramDirectory() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) throw std::runtime_error("cannot find this program's directory");
  // readlink writes no terminating zero, so the string is built from the returned length.
  const std::string self(path, static_cast<size_t>(length));
  return self.substr(0, self.rfind('/'));
}

std::string DupezapPath(const std::string& named, const std::string& tools) {
  if (!named.empty()) return named;
  // A DUPEZAP that is set but empty counts as unset.
  if (const char* path = getenv("DUPEZAP"); path != nullptr && *path != '\0') return path;
  return tools + "/../main/dupezap";
}

ScratchDirectory::ScratchDirectory(const std::string& place, const std::string& prefix,
                                   std::string program)
    : program_(std::move(program)) {
  std::string pattern = place + "/" + prefix + ".XXXXXX";
  // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // An exception leaving a destructor would end the program, so failures are only reported.
  try {
    RemoveTree(path_);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), failure.what());
  }
}
