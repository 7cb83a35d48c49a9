// Turns the two directory parameters into the listing patterns and the
// prefix that makes a bare name of the deletion listing a full path, both as
// they are shown (upper-cased) and as they were typed (looked up).
#pragma once

#include "state/run_state.h"

// Rewrites RefPattern and DelPattern in place, sets DelPrefix, and sets
// TypedRefPattern and TypedDelPattern by the same rules from the typed
// parameters. A closing "/" counts as a closing separator, as "\" does.
void NormalizePaths(RunState& state);

// Whether NormalizePaths took the reference `text` for a directory followed
// by a file specification: its last four characters hold a "." or a "*".
bool EndsInFileSpecification(const Text& text);

// Takes the reference for a bare directory after all, as a text that names an
// existing directory is ("ref.d", ".", ".."): RefPattern and TypedRefPattern
// get a closing "\" unless one closes them, then "*.*".
void TakeReferenceAsDirectory(RunState& state);
