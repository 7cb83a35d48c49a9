// What a run does with each duplicate that it settles, after the same checks
// in every case (list it, delete it, or move it into the trash): whether it
// asks first, the action itself, the words with which the question and the
// summary say it, and the count the summary gives.
#pragma once

#include <cstdint>

#include "dupes/run_context.h"
#include "platform/shared/text.h"

enum class DuplicateAction { kList, kDelete, kTrash };

// /L lists whatever else is asked; --trash moves into the trash what would
// otherwise be deleted.
DuplicateAction ActionOf(const RunContext& run);

// Whether the duplicate is put to the user before the action: not in a
// list-only run, nor once the run deletes without asking (/Y).
bool AsksBeforeActing(const RunContext& run);

// Does the run's action with the duplicate in hand (its full path in
// CurrentName), each after the same check (CheckDuplicate). Listing: when
// the duplicate and its reference copy still stand, prints CurrentName on
// a line of its own, as a deletion without asking prints it, and adds 1 to
// ListedCount; the file is left as it is. Deleting, or moving into the
// trash: DeleteDuplicate.
void ActOnDuplicate(RunContext& run);

// The question's words before the path, in the user's language: "Effacer "
// or "Mettre à la corbeille ".
Text QuestionOpening(DuplicateAction action);

// The summary's words after the count of files settled, in the user's
// language: " fichier(s) effacé(s).", " fichier(s) mis à la corbeille." or
// " doublon(s) trouvé(s).", the forms of `count` in another language.
Text SettledCountWords(DuplicateAction action, int64_t count);

// How many duplicates the action settled: listed, or deleted or moved into
// the trash and gone.
int64_t SettledCount(const RunState& state, DuplicateAction action);

// Takes the duplicate `name` out of the held deletion directory: for good,
// or into the trash of its file system, found at the first file it takes.
// True when the name is gone (a move that succeeded has taken it away);
// false when the host reports a removal done while the name still stands.
// Fails as FileSystem::RemoveFile or FileSystem::MoveToTrash fails.
bool TakeAway(RunContext& run, std::string_view name);
