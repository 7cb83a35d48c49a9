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

void NormalizeReference(Text& pattern) {
  if (IsBareDirectory(pattern)) {
    if (!EndsInSeparator(pattern)) pattern += '\\';
    pattern += "*.*";
  }
}

// Gives the prefix; the pattern gets "*.*" behind it.
Text NormalizeDeletion(Text& pattern) {
  if (!IsBareDrive(pattern) && !EndsInSeparator(pattern)) pattern += '\\';
  Text prefix = pattern;
  pattern += "*.*";
  return prefix;
}

}  // namespace

void NormalizePaths(RunState& state) {
  state.TypedRefPattern = state.TypedParams[0];
  state.TypedDelPattern = state.TypedParams[1];
  NormalizeReference(state.RefPattern);
  NormalizeReference(state.TypedRefPattern);
  state.DelPrefix = NormalizeDeletion(state.DelPattern);
  NormalizeDeletion(state.TypedDelPattern);
}
