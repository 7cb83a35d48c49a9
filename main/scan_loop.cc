#include "main/scan_loop.h"

#include <vector>

#include "dupes/delete_duplicate.h"
#include "dupes/reference_names.h"
#include "main/confirmation_prompt.h"

namespace {

// The whole listing is read before anything is settled: the lookup and the
// deletion check start listings of their own, which abandon a running one.
std::vector<Text> ReadDeletionListing(RunContext& run) {
  std::vector<Text> names;
  for (Text name = run.files.ListFirst(run.state.DelPattern); !name.empty();
       name = run.files.ListNext()) {
    names.push_back(std::move(name));
  }
  return names;
}

// An entry that another program removed since the listing is passed over.
bool StillPresent(RunContext& run, const Text& bare_name) {
  return run.files.ListFirst(run.state.CurrentName) == bare_name;
}

void SettleEntry(RunContext& run, Text& bare_name) {
  RunState& state = run.state;
  state.CurrentName = bare_name;
  if (IsReferenceName(run.references, run.files, state.RefPattern, bare_name) != -1) return;
  state.CurrentName = state.DelPrefix + bare_name;
  if (!StillPresent(run, bare_name)) return;
  if (DeletesWithoutAsking(state)) {
    DeleteDuplicate(run, bare_name);
  } else {
    ConfirmAndDelete(run, bare_name);
  }
}

}  // namespace

void ScanDeletionDirectory(RunContext& run) {
  std::vector<Text> names = ReadDeletionListing(run);
  for (Text& name : names) {
    SettleEntry(run, name);
    Text().swap(name);  // a settled entry needs no memory
  }
}
