// Where tests make their temporary files and directories: $TMPDIR when it is
// set, as scripts/test sets it to a folder of its own so that it can tell
// whether a test left anything behind, and /tmp otherwise.
#pragma once

#include <cstdlib>
#include <stdexcept>
#include <string>

inline std::string TemporaryBase() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A new directory of the pattern's name (which ends in XXXXXX) in that
// folder, or in another one given.
inline std::string MakeTemporaryDirectory(const std::string& pattern,
                                          const std::string& base = TemporaryBase()) {
  std::string path = base + "/" + pattern;
  if (mkdtemp(path.data()) == nullptr) throw std::runtime_error("mkdtemp " + path + " failed");
  return path;
}
