#include "cmdline/normalize_paths.h"

#include <array>
#include <string_view>

#include "platform/shared/utf8_char.h"

namespace {

bool EndsInSeparator(const Text& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

// Where the last four characters of a UTF-8 text start (a byte that is no
// part of a character counts as one).
size_t LastFourCharacters(std::string_view text) {
  std::array<size_t, 4> starts{};
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += FirstUtf8Char(text.substr(at)).length) {
    starts[count++ % starts.size()] = at;
  }
  return count < starts.size() ? 0 : starts[count % starts.size()];
}

// A reference whose last four characters hold neither "." nor "*" names a
// bare directory; otherwise it ends in a file specification.
bool IsBareDirectory(const Text& reference) {
  return reference.find_first_of(".*", LastFourCharacters(reference)) == Text::npos;
}

bool IsBareDrive(const Text& path) { return path.size() == 2 && path[1] == ':'; }

void AppendEveryFile(Text& directory) {
  if (!EndsInSeparator(directory)) directory += '\\';
  directory += "*.*";
}

void NormalizeReference(Text& pattern) {
  if (IsBareDirectory(pattern)) AppendEveryFile(pattern);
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

bool EndsInFileSpecification(const Text& text) { return !IsBareDirectory(text); }

void TakeReferenceAsDirectory(RunState& state) {
  AppendEveryFile(state.RefPattern);
  AppendEveryFile(state.TypedRefPattern);
}
