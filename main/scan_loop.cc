#include "main/scan_loop.h"

#include <memory>
#include <optional>
#include <string_view>

#include "dupes/duplicate_action.h"
#include "dupes/name_list.h"
#include "dupes/reference_names.h"
#include "main/confirmation_prompt.h"
#include "main/tree_walk.h"
#include "platform/files/dos_rules/dos_path.h"

namespace {

// The whole listing is read before anything is settled, so that no removal
// meets a read of the directory in progress (whether such a read still gives
// the entry, or passes another over, is the host's affair). A deletion
// directory that named nothing at the checks lists nothing: it is never
// looked up again.
void ReadDeletionListing(RunContext& run, NameList& names, SubdirectorySink* subdirectories) {
  if (!run.deletion) return;
  const Text every_file = ListedNamesOf(run.state.TypedDelPattern);
  const std::unique_ptr<Listing> listing =
      subdirectories != nullptr
          ? run.files.ListWithSubdirectories(run.deletion, every_file, *subdirectories)
          : run.files.List(run.deletion, every_file);
  while (std::optional<Text> name = listing->Next()) names.Add(*name);
}

void SettleEntry(RunContext& run, std::string_view bare_name) {
  RunState& state = run.state;
  if (IsReferenceName(run.references, bare_name) != -1) return;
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

void SettleFiles(RunContext& run, SubdirectorySink* subdirectories) {
  NameList names;
  ReadDeletionListing(run, names, subdirectories);
  NameList::Cursor cursor(names);
  for (std::string_view name; cursor.Next(name);) SettleEntry(run, name);
}

void ScanDeletionDirectory(RunContext& run) {
  if (run.options.recursive && run.deletion) {
    WalkTrees(run);
  } else {
    SettleFiles(run);
  }
}
