// The small tree that the fuzz targets run over, built in the in-memory file
// system, with a plain model of it that tells independently of the file
// services which directory a DOS path names and which files a pattern lists.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files/doubles/memory_file_system.h"

enum class TreeKind { kFile, kReadOnlyFile, kSpecial, kFileLink, kDirectory, kDirectoryLink };

struct TreeEntry {
  std::string path;  // host path, UTF-8
  TreeKind kind;
  std::string target;  // of a link
};

class FuzzTree {
 public:
  // `working` is the host directory that relative DOS paths start from.
  explicit FuzzTree(std::string working = "/");

  // Builds the tree into a fresh in-memory file system.
  void Build(MemoryFileSystem& files) const;

  // The host directory (its real path, links resolved) that the directory
  // part `directory` of a DOS path names (drive and separators included);
  // nothing when none does.
  std::optional<std::string> ResolveDirectory(const std::string& directory) const;

  // Whether the path `directory`, every component taken for a directory,
  // climbs above the root before it meets a component that names nothing:
  // each ".." is the parent of the real path reached so far.
  bool ClimbsAboveTheRoot(const std::string& directory) const;

  // The names that a listing of `pattern` should give: the
  // visible ordinary files of its directory that its last component takes.
  std::set<std::string> ExpectedListing(const std::string& pattern) const;

  // The same for the last component `last` of a pattern (empty: every
  // file) in host directory `directory`.
  std::set<std::string> ExpectedNames(const std::string& directory, const std::string& last) const;

  // The host paths of the visible directories of host directory
  // `directory` that are directories themselves, not links.
  std::vector<std::string> Subdirectories(const std::string& directory) const;

  // The host path of the directory (not a link) of exactly the name `name`
  // in host directory `directory`, when there is one.
  std::optional<std::string> Subdirectory(const std::string& directory,
                                          const std::string& name) const;

  // The host paths of the entries that exist in `files` now.
  std::set<std::string> Present(const MemoryFileSystem& files) const;

  // The host path of the visible ordinary file `name` of
  // host directory `directory`, when there is one.
  std::optional<std::string> OrdinaryFile(const std::string& directory,
                                          const std::string& name) const;

  // The host path of the visible entry `name` of host directory `directory`
  // that a removal may take: anything but a directory itself.
  std::optional<std::string> RemovableEntry(const std::string& directory,
                                            const std::string& name) const;

 private:
  std::optional<std::string> Enter(const std::string& directory, const std::string& name) const;
  // Walks `text` as the kernel does; sets `above_root` when a ".." climbs
  // from the root.
  std::optional<std::string> Walk(const std::string& text, bool& above_root) const;
  // The host path of the entry that `name` stands for in `directory`: the one
  // of that very name, else the one that agrees with it ignoring case.
  std::optional<std::string> EntryNamed(const std::string& directory,
                                        const std::string& name) const;
  std::optional<std::string> Follow(const std::string& path) const;
  // The host path of the visible entry `name` of `directory` that is
  // `wanted`, when there is one.
  std::optional<std::string> ShownChild(const std::string& directory, const std::string& name,
                                        bool (*wanted)(const TreeEntry&)) const;
  // Host names in `directory`, with their kinds.
  std::vector<const TreeEntry*> Children(const std::string& directory) const;

  std::string working_;
  std::vector<TreeEntry> entries_;
};

// The last component of a DOS pattern, and the directory part before it.
struct SplitPattern {
  std::string directory;
  std::string last;  // empty: every file
};
SplitPattern SplitDosPattern(const std::string& pattern);

// The bare name of a host path.
std::string HostBaseName(const std::string& path);
