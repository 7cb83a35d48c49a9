// The typed directory parameters read, in one place: the texts turned into
// the listing patterns and the prefix that makes a bare name of the deletion
// listing a full path, both as they are shown (upper-cased) and as they were
// typed (looked up); then, with what the file system says of them, into the
// directories that the run holds, or the message or error that ends it.
#pragma once

#include "dupes/run_context.h"
#include "platform/shared/text.h"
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

// Reads the two directory parameters (slots 1 and 2) into what the run holds,
// in the order that the screens come in:
//  - a "*" in the deletion directory ends the run with the message about
//    extensions, before anything is looked up;
//  - NormalizePaths gives the patterns and the prefix;
//  - the deletion directory is held; a failure to resolve it is kept in
//    `run.deletion_failure`, which the run raises after the banner;
//  - a deletion directory that holds a "." and names no directory ends the
//    run with the message about extensions;
//  - the reference is held: a text that names a directory is taken as that
//    bare directory; a pattern that lists nothing ends the run with
//    "Erreur: chemin introuvable - " and the pattern;
//  - the deletion directory seen again as the reference ends the run with
//    the same-directory message;
//  - both directories are locked for the rest of the run (the reference
//    shared, the deletion directory exclusive, both shared for a run that
//    only lists); another run's lock ends the run with the message that
//    another run works there. A failure to lock the deletion directory is
//    kept like a failure to resolve it.
// Every message ends the run with exit code 2.
void ReadTypedPaths(RunContext& run);
