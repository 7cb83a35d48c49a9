/*
 * Keeps one fixed table of host entries, which both builds the in-memory tree and answers what a
 * DOS path or pattern should find in it. A path goes through Walk, which passes each name to
 * Enter; there EntryNamed picks the table entry and Follow turns it into a real directory path. A
 * pattern is first cut by SplitDosPattern, its directory part is walked, and its last component is
 * then held against the children of that directory. Directories are compared as text, so the
 * methods that take a host directory need its real path as the table spells it, without a trailing
 * slash.
 */
#include "fuzz/fuzz_tree.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "fuzz/oracle_match.h"
#include "platform/files/dos_rules/case_fold.h"

namespace {

// The tree holds a host name with a backslash in it (BS\X), but in DOS text a backslash separates,
// so a path cannot spell that name; a pattern such as BS* still lists it.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// Whether a host name shows in a listing: every name that is not hidden.
bool IsShown(const std::string& host_name) { return !host_name.empty() && host_name[0] != '.'; }

// Goes by the entry's own kind: a link to an ordinary file, such as /DEL/Y, does not count.
bool IsOrdinaryFile(const TreeEntry& entry) {
  return entry.kind == TreeKind::kFile || entry.kind == TreeKind::kReadOnlyFile;
}

// Empty components vanish, so "\REF\\SUB\" gives REF and SUB. A leading separator is lost too,
// which is why Walk looks for it first.
std::vector<std::string> Components(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (IsSeparator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// "/REF/SUB" gives "/REF", and "/REF" gives "/" rather than an empty text. The root is its own
// parent, so callers have to treat it separately.
std::string HostDirName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string HostBaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// `working` is taken unchecked: it must be "/" or the path of a real directory in the table, since
// Walk starts from it without following links.
FuzzTree::FuzzTree(std::string working) : working_(std::move(working)) {
  const TreeKind F = TreeKind::kFile;
  // Build follows this order, and each directory stands before its contents. A link's target must
  // be a real path, not another link, because Follow goes one step only. Many names stand in both
  // /REF and /DEL, some with another case or kind: c.txt against C.TXT, and plain Y, FIFO and RO
  // against a link, a special file and a read-only file.
  entries_ = {
      {"/REF", TreeKind::kDirectory, ""},
      {"/REF/SUB", TreeKind::kDirectory, ""},
      {"/DEL", TreeKind::kDirectory, ""},
      {"/DEL/SUB", TreeKind::kDirectory, ""},
      {"/OTHER", TreeKind::kDirectory, ""},
      {"/lower", TreeKind::kDirectory, ""},
      {"/LNK", TreeKind::kDirectoryLink, "/REF"},
      {"/DLNK", TreeKind::kDirectoryLink, "/DEL"},
      // A link deeper down: its ".." is /REF, not the root that holds it.
      {"/SUBLNK", TreeKind::kDirectoryLink, "/REF/SUB"},
      // Dotted directory names, and a dotted link to one.
      {"/REF.D", TreeKind::kDirectory, ""},
      {"/REF.D/A.TXT", F, ""},
      {"/REF.D/X", F, ""},
      {"/DEL.D", TreeKind::kDirectory, ""},
      {"/DEL.D/A.TXT", F, ""},
      {"/DEL.D/X", F, ""},
      {"/DEL.LNK", TreeKind::kDirectoryLink, "/DEL.D"},
      {"/REF/A.TXT", F, ""},
      {"/REF/B", F, ""},
      {"/REF/c.txt", F, ""},
      {"/REF/.HID", F, ""},
      {"/REF/Y", F, ""},
      {"/REF/FIFO", F, ""},
      {"/REF/RO", F, ""},
      {"/REF/\xC3\x89T\xC3\x89.TXT", F, ""},  // ÉTÉ.TXT
      {"/REF/ST*R", F, ""},
      {"/REF/BS\\X", F, ""},
      {"/REF/\xFF\xFE", F, ""},
      {"/REF/LONGNAME.HTML", F, ""},
      {"/REF/Q?", F, ""},
      {"/REF/P|PE:\"<>", F, ""},
      {"/REF/\xE2\x82\xAC", F, ""},  // €
      {"/REF/C\x01", F, ""},
      {"/REF/SUB/D", F, ""},
      {"/REF/SUB/A.TXT", F, ""},
      {"/REF/SUB/INNER", TreeKind::kDirectory, ""},
      {"/REF/SUB/INNER/X", F, ""},
      {"/REF/SUB/.HIDDEN", TreeKind::kDirectory, ""},
      {"/REF/SUB/.HIDDEN/X", F, ""},
      {"/REF/LSUB", TreeKind::kDirectory, ""},
      {"/REF/LSUB/X", F, ""},
      {"/DEL/A.TXT", F, ""},
      {"/DEL/B", F, ""},
      {"/DEL/C.TXT", F, ""},
      {"/DEL/X", F, ""},
      {"/DEL/.HID", F, ""},
      {"/DEL/D", F, ""},
      {"/DEL/Y", TreeKind::kFileLink, "/OTHER/X"},
      {"/DEL/FIFO", TreeKind::kSpecial, ""},
      {"/DEL/RO", TreeKind::kReadOnlyFile, ""},
      {"/DEL/\xC3\x89T\xC3\x89.TXT", F, ""},
      {"/DEL/ST*R", F, ""},
      {"/DEL/BS\\X", F, ""},
      {"/DEL/\xFF\xFE", F, ""},
      {"/DEL/LONGNAME.HTML", F, ""},
      {"/DEL/Q?", F, ""},
      {"/DEL/QX", F, ""},
      {"/DEL/P|PE:\"<>", F, ""},
      {"/DEL/\xE2\x82\xAC", F, ""},
      {"/DEL/C\x01", F, ""},
      {"/DEL/SUB/A.TXT", F, ""},
      {"/DEL/SUB/INNER", TreeKind::kDirectory, ""},
      {"/DEL/SUB/INNER/X", F, ""},
      {"/DEL/SUB/.HIDDEN", TreeKind::kDirectory, ""},
      {"/DEL/SUB/.HIDDEN/X", F, ""},
      // A link in the deletion tree to the very counterpart of its name.
      {"/DEL/LSUB", TreeKind::kDirectoryLink, "/REF/LSUB"},
      {"/OTHER/A.TXT", F, ""},
      {"/OTHER/X", F, ""},
      {"/OTHER/B", F, ""},
      {"/lower/b", F, ""},
      {"/lower/a.txt", F, ""},
  };
}

void FuzzTree::Build(MemoryFileSystem& files) const {
  for (const TreeEntry& entry : entries_) {
    switch (entry.kind) {
      case TreeKind::kDirectory: files.MakeDirectory(entry.path); break;
      case TreeKind::kFile: files.MakeFile(entry.path); break;
      case TreeKind::kReadOnlyFile:
        files.MakeFile(entry.path);
        files.SetReadOnly(entry.path);
        break;
      case TreeKind::kSpecial: files.MakeSpecialFile(entry.path); break;
      // The file system is given only the target. Which kind of link it is matters to the model,
      // where Follow passes through directory links but not file links.
      case TreeKind::kFileLink:
      case TreeKind::kDirectoryLink: files.MakeSymlink(entry.path, entry.target); break;
    }
  }
  // With "/" nothing is set, so model and file system agree on relative paths only if `files`
  // still stands in its root.
  if (working_ != "/") files.SetCurrentDirectory(working_);
}

// Asks only after entries of the table, so comparing two calls shows what has gone but not what
// was added.
std::set<std::string> FuzzTree::Present(const MemoryFileSystem& files) const {
  std::set<std::string> present;
  for (const TreeEntry& entry : entries_) {
    if (files.Exists(entry.path)) present.insert(entry.path);
  }
  return present;
}

// Gives direct children only, in table order: "/REF" yields /REF/SUB but not /REF/SUB/D, and a
// link such as "/LNK" yields nothing. The pointers lead into `entries_` and must not outlive the
// tree.
std::vector<const TreeEntry*> FuzzTree::Children(const std::string& directory) const {
  std::vector<const TreeEntry*> children;
  for (const TreeEntry& entry : entries_) {
    if (entry.path != "/" && HostDirName(entry.path) == directory) children.push_back(&entry);
  }
  return children;
}

std::optional<std::string> FuzzTree::Follow(const std::string& path) const {
  for (const TreeEntry& entry : entries_) {
    if (entry.path != path) continue;
    if (entry.kind == TreeKind::kDirectory) return path;
    if (entry.kind == TreeKind::kDirectoryLink) return entry.target;
    return std::nullopt;
  }
  return std::nullopt;
}

// Hidden entries are found too, and "*" or "?" in `name` is taken literally. In /REF, "C.TXT" has
// no exact match and falls back to c.txt.
std::optional<std::string> FuzzTree::EntryNamed(const std::string& directory,
                                                const std::string& name) const {
  for (const TreeEntry* child : Children(directory)) {
    if (HostBaseName(child->path) == name) return child->path;
  }
  std::vector<std::string> candidates;
  for (const TreeEntry* child : Children(directory)) {
    if (FoldCase(HostBaseName(child->path)) == FoldCase(name)) candidates.push_back(child->path);
  }
  // Several names that differ only in case are ambiguous, so none of them is chosen.
  if (candidates.size() != 1) return std::nullopt;
  return candidates.front();
}

// The directory entered from `directory` by the component `name`.
std::optional<std::string> FuzzTree::Enter(const std::string& directory,
                                           const std::string& name) const {
  const std::optional<std::string> entry = EntryNamed(directory, name);
  return entry ? Follow(*entry) : std::nullopt;
}

// Links are resolved as they are entered, so ".." leaves the target: "C:\LNK\..\DEL" goes from "/"
// to /REF, back to "/" and on to /DEL. An empty text or a bare "C:" gives the working directory.
std::optional<std::string> FuzzTree::Walk(const std::string& text, bool& above_root) const {
  above_root = false;
  std::string rest = text;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    if (rest[0] != 'C' && rest[0] != 'c') return std::nullopt;
    rest = rest.substr(2);
  }
  // Judged after the drive is cut off: "C:\REF" starts at the root, "C:REF" at the working
  // directory.
  std::string at = !rest.empty() && IsSeparator(rest[0]) ? "/" : working_;
  for (const std::string& part : Components(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      // "\REF\..\.." gets here at its second "..", while "\NONE\..\.." has already ended at NONE
      // with `above_root` still false.
      if (at == "/") {
        above_root = true;
        return std::nullopt;
      }
      at = HostDirName(at);
      continue;
    }
    std::optional<std::string> next = Enter(at, part);
    if (!next) return std::nullopt;
    at = *next;
  }
  return at;
}

std::optional<std::string> FuzzTree::ResolveDirectory(const std::string& text) const {
  bool above_root = false;
  return Walk(text, above_root);
}

bool FuzzTree::ClimbsAboveTheRoot(const std::string& text) const {
  bool above_root = false;
  Walk(text, above_root);
  return above_root;
}

// The separator stays with the directory part: "\A.TXT" gives "\" and "A.TXT". Without it the
// directory would be empty and Walk would start from the working directory. "C:A.TXT" gives "C:"
// and "A.TXT".
SplitPattern SplitDosPattern(const std::string& pattern) {
  const size_t separator = pattern.find_last_of("\\/");
  if (separator != std::string::npos) {
    return {pattern.substr(0, separator + 1), pattern.substr(separator + 1)};
  }
  const bool drive = pattern.size() >= 2 && pattern[1] == ':' &&
                     std::isalpha(static_cast<unsigned char>(pattern[0]));
  if (drive) return {pattern.substr(0, 2), pattern.substr(2)};
  return {"", pattern};
}

std::set<std::string> FuzzTree::ExpectedListing(const std::string& pattern) const {
  std::set<std::string> names;
  const SplitPattern split = SplitDosPattern(pattern);
  // A pattern that ends in a directory rather than in a separator lists nothing.
  if (split.last == "." || split.last == "..") return names;
  // An empty last component means every file only after a separator: "REF\" lists the files of
  // REF, while "" and "C:" list nothing.
  if (split.last.empty() && (pattern.empty() || !IsSeparator(pattern.back()))) return names;
  const std::optional<std::string> directory = ResolveDirectory(split.directory);
  if (!directory) return names;
  return ExpectedNames(*directory, split.last);
}

std::set<std::string> FuzzTree::ExpectedNames(const std::string& directory,
                                              const std::string& last) const {
  std::set<std::string> names;
  if (!last.empty() && !HasWildcard(last)) {
    // A name without wildcards stands for one entry, which is listed when it
    // is a visible ordinary file.
    const std::optional<std::string> entry = EntryNamed(directory, last);
    if (!entry) return names;
    const std::string name = HostBaseName(*entry);
    // EntryNamed ignores kind and visibility, so this lookup drops directories, links and hidden
    // names such as .HID. The name given is the host's spelling: "a.txt" in /REF lists A.TXT.
    if (OrdinaryFile(directory, name)) names.insert(name);
    return names;
  }
  for (const TreeEntry* child : Children(directory)) {
    const std::string name = HostBaseName(child->path);
    if (!IsOrdinaryFile(*child) || !IsShown(name)) continue;
    // The empty case must be tested apart, because the matcher takes an empty pattern to match
    // only an empty name.
    if (last.empty() || OracleMatchComponent(last, name)) names.insert(name);
  }
  return names;
}

std::vector<std::string> FuzzTree::Subdirectories(const std::string& directory) const {
  std::vector<std::string> found;
  for (const TreeEntry* child : Children(directory)) {
    if (child->kind == TreeKind::kDirectory && IsShown(HostBaseName(child->path))) {
      found.push_back(child->path);
    }
  }
  return found;
}

std::optional<std::string> FuzzTree::Subdirectory(const std::string& directory,
                                                  const std::string& name) const {
  return ShownChild(directory, name,
                    [](const TreeEntry& entry) { return entry.kind == TreeKind::kDirectory; });
}

// Unlike EntryNamed this compares names byte for byte, so "a.txt" finds nothing in /REF. An empty
// name, as left by a path ending in a separator, is refused by IsShown. `wanted` is a plain
// function pointer, so a lambda passed here cannot capture.
std::optional<std::string> FuzzTree::ShownChild(const std::string& directory,
                                                const std::string& name,
                                                bool (*wanted)(const TreeEntry&)) const {
  if (!IsShown(name)) return std::nullopt;
  for (const TreeEntry* child : Children(directory)) {
    if (wanted(*child) && HostBaseName(child->path) == name) return child->path;
  }
  return std::nullopt;
}

std::optional<std::string> FuzzTree::OrdinaryFile(const std::string& directory,
                                                  const std::string& name) const {
  return ShownChild(directory, name, IsOrdinaryFile);
}

// For a link this gives the link's own path, never its target: LSUB in /DEL gives /DEL/LSUB, not
// /REF/LSUB. Read-only and special files count as well.
std::optional<std::string> FuzzTree::RemovableEntry(const std::string& directory,
                                                    const std::string& name) const {
  return ShownChild(directory, name,
                    [](const TreeEntry& entry) { return entry.kind != TreeKind::kDirectory; });
}
