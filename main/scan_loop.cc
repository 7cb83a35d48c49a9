#include "main/scan_loop.h"

#include <string_view>

#include "dupes/duplicate_action.h"
#include "dupes/name_list.h"
#include "dupes/reference_names.h"
#include "main/confirmation_prompt.h"

namespace {

// The whole listing is read before anything is settled: the lookup starts a
// listing of its own, which abandons a running one. A deletion directory that
// named nothing at the checks lists nothing: it is never looked up again.
void ReadDeletionListing(RunContext& run, NameList& names) {
  if (!run.deletion) return;
  for (Text name = run.files.ListFirst(run.deletion, run.state.TypedDelPattern); !name.empty();
       name = run.files.ListNext()) {
    names.Add(name);
  }
}

void SettleEntry(RunContext& run, std::string_view bare_name) {
  RunState& state = run.state;
  if (IsReferenceName(run.references, run.files, run.reference, state.TypedRefPattern,
                      bare_name) != -1) {
    return;
  }
  state.CurrentName = state.DelPrefix;
  state.CurrentName += bare_name;
  // A list-only run shows exactly what a run with /Y would delete: it takes
  // the same road up to the action itself.
  if (AsksBeforeActing(run)) {
    ConfirmAndAct(run);
  } else {
    ActOnDuplicate(run);
  }
}

}  // namespace

void ScanDeletionDirectory(RunContext& run) {
  NameList names;
  ReadDeletionListing(run, names);
  NameList::Cursor cursor(names);
  for (std::string_view name; cursor.Next(name);) SettleEntry(run, name);
}
