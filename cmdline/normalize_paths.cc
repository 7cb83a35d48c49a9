#include "cmdline/normalize_paths.h"

namespace {

bool EndsInSeparator(const Text& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

// A reference whose last four characters hold neither "." nor "*" names a
// bare directory; otherwise it ends in a file specification.
bool IsBareDirectory(const Text& reference) {
  size_t from = reference.size() > 4 ? reference.size() - 4 : 0;
  return reference.find_first_of(".*", from) == Text::npos;
}

bool IsBareDrive(const Text& path) { return path.size() == 2 && path[1] == ':'; }

}  // namespace

void NormalizePaths(RunState& state) {
  if (IsBareDirectory(state.RefPattern)) {
    if (!EndsInSeparator(state.RefPattern)) state.RefPattern += '\\';
    state.RefPattern += "*.*";
  }
  if (!IsBareDrive(state.DelPattern) && !EndsInSeparator(state.DelPattern)) {
    state.DelPattern += '\\';
  }
  state.DelPrefix = state.DelPattern;
  state.DelPattern += "*.*";
}
