/*
 * Walks a directory once and adds its regular files' names to the caller's set, never clearing it.
 */
#include "bench/minimal_names.h"

#include <dirent.h>

bool ReadNames(const char* path, std::unordered_set<std::string>& names) {
  DIR* dir = opendir(path);
  if (dir == nullptr) return false;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_type == DT_REG) names.emplace(entry->d_name);
  }
  closedir(dir);
  return true;
}
