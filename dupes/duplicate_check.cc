#include "dupes/duplicate_check.h"

#include "dupes/content_check.h"
#include "platform/shared/translation.h"

FileState CheckDuplicate(RunContext& run, std::string_view bare_name) {
  // One service call for both, which a network file system answers with
  // the two round trips under way at once.
  const auto [duplicate, copy] = run.files.StatusesOf(*run.deletion, *run.reference, bare_name);
  if (duplicate.state == FileState::kNone || copy.state == FileState::kNone) {
    return FileState::kNone;
  }
  // One file seen twice is no copy of itself: seen through a view, deleting
  // it would delete the reference copy too. A second name of the reference
  // copy on its own file system (a hard link) is a duplicate like any other:
  // removing it leaves the copy.
  if (SameFile(duplicate.identity, copy.identity) &&
      !HardLinks(duplicate.identity, run.deletion->identity(), copy.identity,
                 run.reference->identity())) {
    return FileState::kNone;
  }
  // The same through an overlay's own terms: a layer's file that the merged
  // view shows, or whose data it reads. When the views cannot tell, the
  // file is kept, shown and counted.
  switch (run.files.KinshipInViews(*run.deletion, duplicate, *run.reference, copy, bare_name)) {
    case FileKinship::kTwoFiles: break;
    case FileKinship::kOneFile: return FileState::kNone;
    case FileKinship::kUnknown:
      if (run.uncertain_name != bare_name) {
        run.uncertain_name = bare_name;
        run.console.PrintLine(run.state.CurrentName + Tr(" [VUE INCERTAINE]"));
        ++run.state.UncertainCount;
      }
      return FileState::kNone;
  }
  if (run.options.same_content && !HasSameContent(run, bare_name, duplicate, copy)) {
    return FileState::kNone;
  }
  return duplicate.state;
}
