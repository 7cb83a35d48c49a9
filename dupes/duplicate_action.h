// What a run does with each duplicate that it settles, after the same checks
// in every case (list it, delete it, or move it into the trash), and the
// words with which the question and the summary say it.
#pragma once

#include "state/run_context.h"
#include "platform/shared/text.h"

enum class DuplicateAction { kList, kDelete, kTrash };

// /L lists whatever else is asked; --trash moves into the trash what would
// otherwise be deleted.
DuplicateAction ActionOf(const RunContext& run);

// The question's words before the path: "Effacer " or "Mettre à la corbeille ".
Text QuestionOpening(DuplicateAction action);

// The summary's words after the count of files settled: " fichier(s)
// effacé(s).", " fichier(s) mis à la corbeille." or " doublon(s) trouvé(s).".
Text SettledCountWords(DuplicateAction action);

// Takes the duplicate `name` out of the held deletion directory: for good,
// or into the trash of its file system, found at the first file it takes.
// True when the name is gone (a move that succeeded has taken it away);
// false when the host reports a removal done while the name still stands.
// Fails as FileSystem::RemoveFile or FileSystem::MoveToTrash fails.
bool TakeAway(RunContext& run, std::string_view name);
