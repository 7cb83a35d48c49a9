/*
 * Settles by content whether a duplicate still matches its reference copy, and remembers the
 * answer in run.compared under run.compared_name. The first call for a name reads the files and
 * counts the outcome; later calls in a row for that name only hold fresh statuses against the
 * remembered ones.
 */
#include "dupes/content_check.h"

#include "platform/shared/translation.h"

namespace {

// The statuses taken again right after the reading: a file written to while
// it was read is no longer the one compared.
ContentVerdict CheckedAgain(RunContext& run, std::string_view name,
                            const ContentComparison& comparison) {
  const FileStatus duplicate = run.files.StatusOf(*run.deletion, name);
  const FileStatus copy = run.files.StatusOf(*run.reference, name);
  // Tested before the identities, so that a file that vanished ends as kGone, which Settle neither
  // prints nor counts, and not as kDifferent.
  if (duplicate.state == FileState::kNone || copy.state == FileState::kNone) {
    return ContentVerdict::kGone;
  }
  if (!Unchanged(duplicate.identity, comparison.duplicate) ||
      !Unchanged(copy.identity, comparison.copy)) {
    return ContentVerdict::kDifferent;
  }
  return ContentVerdict::kSame;
}

void Settle(RunContext& run, ContentVerdict verdict) {
  run.compared.verdict = verdict;
  if (verdict == ContentVerdict::kDifferent) ++run.state.DifferentCount;
  if (verdict == ContentVerdict::kUnreadable) {
    run.console.PrintLine(run.state.CurrentName + Tr(" [ILLISIBLE]"));
    ++run.state.UncomparedCount;
  }
}

}  // namespace

bool HasSameContent(RunContext& run, std::string_view bare_name, const FileStatus& duplicate,
                    const FileStatus& copy) {
  if (run.compared_name != bare_name) {
    run.compared_name = bare_name;
    run.compared =
        run.comparer.Compare(run.files, *run.deletion, *run.reference, bare_name, duplicate, copy);
    ContentVerdict verdict = run.compared.verdict;
    if (verdict == ContentVerdict::kSame) verdict = CheckedAgain(run, bare_name, run.compared);
    Settle(run, verdict);
    return verdict == ContentVerdict::kSame;
  }
  // A verdict other than kSame is final while this name stays in hand, so a file already counted
  // is not counted again.
  if (run.compared.verdict != ContentVerdict::kSame) return false;
  if (Unchanged(duplicate.identity, run.compared.duplicate) &&
      Unchanged(copy.identity, run.compared.copy)) {
    return true;
  }
  Settle(run, ContentVerdict::kDifferent);
  return false;
}
