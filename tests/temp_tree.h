// A throw-away directory tree under $TMPDIR (or /tmp, or a folder given) for
// tests on the real file system: files, directories and links made by
// relative host path, and a look at what is left.
#pragma once

#include <set>
#include <string>

class TempTree {
 public:
  TempTree();
  // Made in the folder given instead of the temporary one.
  explicit TempTree(const std::string& base);
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  void MakeDir(const std::string& relative) const;
  void Write(const std::string& relative, const std::string& content = "") const;
  void MakeReadOnly(const std::string& relative) const;
  void Link(const std::string& target, const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // Gives everything made so far to the ordinary user that a test of
  // permissions runs its program as (nothing to do unless the suite is root).
  void GiveToOrdinaryUser() const;

  // The names in a directory, "." and ".." left out, sorted.
  std::set<std::string> Names(const std::string& relative) const;

 private:
  std::string root_;
};
