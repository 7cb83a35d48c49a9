// The benchmark's file names: a reproducible set of reference and deletion
// names, half of the deletion names shared with the reference.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct BenchNames {
  std::vector<std::string> reference;
  std::vector<std::string> deletion;
  std::vector<std::string> shared;  // the names in both lists
};

// `count` names for each list, the same for the same count on every call.
// Names are 1 to 40 characters of ASCII letters (both cases) and digits; a
// few hold one inner dot or an accented letter (é, ü, in UTF-8). None begins
// with a dot or a dash and none holds a blank or a line end, so that the
// shell pipeline that the benchmark runs (ls, sort, comm, xargs by lines)
// takes them as they stand. Within a list no two names differ in letter case alone; a few
// deletion names are case twins of reference-only names, and are no
// duplicates.
BenchNames MakeBenchNames(size_t count);
