#include "dupes/duplicate_check.h"

FileState CheckDuplicate(RunContext& run, std::string_view bare_name) {
  const FileState duplicate = run.files.StateOf(*run.deletion, bare_name);
  if (duplicate == FileState::kNone) return FileState::kNone;
  if (run.files.StateOf(*run.reference, bare_name) == FileState::kNone) return FileState::kNone;
  return duplicate;
}
