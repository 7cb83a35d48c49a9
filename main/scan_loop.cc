#include "main/scan_loop.h"

#include <string_view>
#include <vector>

#include "dupes/delete_duplicate.h"
#include "dupes/list_duplicate.h"
#include "dupes/name_pool.h"
#include "dupes/reference_names.h"
#include "main/confirmation_prompt.h"

namespace {

// The whole listing is read before anything is settled: the lookup starts a
// listing of its own, which abandons a running one.
std::vector<std::string_view> ReadDeletionListing(RunContext& run, NamePool& pool) {
  std::vector<std::string_view> names;
  for (Text name = run.files.ListFirst(run.state.DelPattern); !name.empty();
       name = run.files.ListNext()) {
    names.push_back(pool.Add(name));
  }
  return names;
}

void SettleEntry(RunContext& run, std::string_view bare_name) {
  RunState& state = run.state;
  if (IsReferenceName(run.references, run.files, state.RefPattern, bare_name) != -1) return;
  state.CurrentName = state.DelPrefix;
  state.CurrentName += bare_name;
  // A list-only run shows exactly what a run with /Y would delete: it takes
  // the same road up to the deletion itself.
  if (ListsOnly(state)) {
    ListDuplicate(run);
  } else if (DeletesWithoutAsking(state)) {
    DeleteDuplicate(run);
  } else {
    ConfirmAndDelete(run);
  }
}

}  // namespace

void ScanDeletionDirectory(RunContext& run) {
  NamePool pool;
  for (std::string_view name : ReadDeletionListing(run, pool)) SettleEntry(run, name);
}
