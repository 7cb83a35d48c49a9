// Fuzzes the path services: the well-formedness judgement of a DOS path, the
// wildcard matcher against a plain matcher of its own, and held directories,
// listings, states and removals of any pattern over the small in-memory tree
// against a plain model of that tree.
//
// Input: a pattern, then optionally a line end and a name to match against
// the pattern's last component.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_tree.h"
#include "fuzz/oracle_match.h"
#include "platform/files/dos_rules/dos_path.h"
#include "platform/files/dos_rules/wildcard_match.h"
#include "platform/shared/dos_error.h"

namespace {

constexpr size_t kLargestInput = 6000;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The judgement that ParseDosPath should give, worked out plainly: 0 for a
// well-formed path, else the DOS error number. A ".." above the root is not
// its to judge: the services refuse it once they resolve the directory.
int ExpectedJudgement(const std::string& text) {
  std::string rest = text;
  if (rest.size() >= 2 && rest[1] == ':' &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    if (rest[0] != 'C' && rest[0] != 'c') return kDeviceUnavailable;
    rest = rest.substr(2);
  }
  if (text.find('\0') != std::string::npos || text.size() > 4095) return kBadFileName;
  size_t component = 0;
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i < rest.size() && !IsSeparator(rest[i])) {
      ++component;
      continue;
    }
    if (component > 255) return kBadFileName;
    component = 0;
  }
  return 0;
}

// Gives the judgement checked.
int CheckJudgement(const std::string& pattern) {
  int judged = 0;
  try {
    const DosPath path = ParseDosPath(pattern);
    FUZZ_CHECK(path.last.find_first_of("\\/") == std::string::npos, "one component last");
    for (const Text& directory : path.directories) {
      FUZZ_CHECK(!directory.empty() && directory != ".", "directories are worked out");
    }
  } catch (const DosError& failure) {
    judged = failure.number();
  }
  const int expected = ExpectedJudgement(pattern);
  FUZZ_CHECK(judged == expected, "the judgement of the path");
  return expected;
}

void CheckMatcher(const std::string& pattern, const std::string& name) {
  if (pattern.size() > 256 || name.size() > 256) return;
  FUZZ_CHECK(MatchWildcards(pattern, name) == OracleMatchFolded(pattern, name),
             "plain matching agrees with the model");
  FUZZ_CHECK(WildcardPattern(pattern).Matches(name) == OracleMatchComponent(pattern, name),
             "component matching agrees with the model");
}

std::set<std::string> ListAll(MemoryFileSystem& files, const std::string& pattern) {
  std::set<std::string> names;
  const std::shared_ptr<HeldDirectory> directory = files.HoldDirectory(pattern);
  if (!directory) return names;
  const std::unique_ptr<Listing> listing = files.List(directory, ListedNamesOf(pattern));
  while (std::optional<Text> name = listing->Next()) {
    FUZZ_CHECK(names.insert(*name).second, "a listing gives each name once");
  }
  return names;
}

// The part of `pattern` that names the directory to hold: all of it when it
// ends in "." or "..", which name directories.
std::string HeldPart(const std::string& pattern) {
  const SplitPattern split = SplitDosPattern(pattern);
  return split.last == "." || split.last == ".." ? pattern : split.directory;
}

// A path that climbs above the root, as the kernel reads it, is refused as
// malformed once the directory is looked for.
void CheckListing(const std::string& pattern, int judgement) {
  const FuzzTree tree;
  MemoryFileSystem files;
  tree.Build(files);
  const bool climbs = judgement == 0 && tree.ClimbsAboveTheRoot(HeldPart(pattern));
  try {
    const std::set<std::string> listed = ListAll(files, pattern);
    FUZZ_CHECK(judgement == 0 && !climbs, "a malformed pattern is not held");
    FUZZ_CHECK(listed == tree.ExpectedListing(pattern), "the listing agrees with the model");
  } catch (const DosError& failure) {
    const int expected = climbs ? kBadFileName : judgement;
    FUZZ_CHECK(expected != 0 && failure.number() == expected,
               "a listing fails only on a malformed pattern, with its number");
  }
}

// The directory part of `path` held, or nullptr when it names none or is
// refused; the model must find the same directory.
std::shared_ptr<HeldDirectory> HoldDirectoryPart(MemoryFileSystem& files, const FuzzTree& tree,
                                                 const SplitPattern& split) {
  std::shared_ptr<HeldDirectory> held;
  try {
    held = files.HoldDirectory(split.directory);
  } catch (const DosError&) {
    return nullptr;
  }
  FUZZ_CHECK((held != nullptr) == tree.ResolveDirectory(split.directory).has_value(),
             "a directory is held exactly when the model finds it");
  return held;
}

// A removal of any name in a held directory takes at most the one entry of
// exactly that name, never a directory, and fails exactly when it takes
// nothing; the state of the name tells the ordinary files of the model.
void CheckRemoval(const std::string& path) {
  const FuzzTree tree;
  MemoryFileSystem files;
  tree.Build(files);
  const SplitPattern split = SplitDosPattern(path);
  const std::shared_ptr<HeldDirectory> held = HoldDirectoryPart(files, tree, split);
  if (!held) return;
  const std::string directory = *tree.ResolveDirectory(split.directory);
  FUZZ_CHECK((files.StateOf(*held, split.last) != FileState::kNone) ==
                 tree.OrdinaryFile(directory, split.last).has_value(),
             "the state of a name agrees with the model");
  const std::optional<std::string> allowed = tree.RemovableEntry(directory, split.last);
  const std::set<std::string> before = tree.Present(files);
  bool failed = false;
  try {
    files.RemoveFile(*held, split.last);
  } catch (const DosError&) {
    failed = true;
  }
  const std::set<std::string> after = tree.Present(files);
  size_t gone = 0;
  for (const std::string& entry : before) {
    if (after.contains(entry)) continue;
    ++gone;
    FUZZ_CHECK(allowed && entry == *allowed, "a removal takes only the entry it names");
  }
  FUZZ_CHECK(gone <= 1, "a removal takes one entry at most");
  FUZZ_CHECK(failed == (gone == 0), "a removal fails exactly when it takes nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLargestInput) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t line_end = input.find('\n');
  const std::string pattern = input.substr(0, line_end);
  const int judgement = CheckJudgement(pattern);
  if (line_end != std::string::npos) {
    const std::string name = input.substr(line_end + 1);
    CheckMatcher(SplitDosPattern(pattern).last, name);
    CheckMatcher(pattern, name);
  }
  if (pattern.size() < 600) {
    CheckListing(pattern, judgement);
    CheckRemoval(pattern);
  }
  return 0;
}
