/*
 * Builds a directory tree on the real file system and takes it down with its owner. The
 * constructor makes the root and the other methods prefix it to the relative path they get, so
 * parents have to be made before what goes in them. A system call that fails while a test sets up
 * its tree throws with the errno text, whereas the destructor ignores errors and removes what it
 * can.
 */
#include "tests/temp_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "tests/ordinary_user.h"
#include "tests/temp_base.h"

namespace {

// errno is read only here, so the tested call has to be the last one that set it.
void Check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

TempTree::TempTree() : TempTree(TemporaryBase()) {}

TempTree::TempTree(const std::string& base) {
  root_ = MakeTemporaryDirectory("dupezap-test-XXXXXX", base);
  // Open to all, so that the ordinary user of a test of permissions reaches it.
  Check(chmod(root_.c_str(), 0755) == 0, "chmod " + root_);
}

TempTree::~TempTree() {
  std::error_code ignored;
  // Read-only files and directories must not stop the clean-up.
  for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // A directory is opened up before the iterator steps into it. chmod follows links, so links
    // are skipped, or a target outside the tree would change its mode.
    if (!it->is_symlink()) chmod(it->path().c_str(), 0700);
  }
  std::filesystem::remove_all(root_, ignored);
}

void TempTree::MakeDir(const std::string& relative) const {
  // A directory that is there already is accepted, so tests may repeat the call.
  Check(mkdir(Path(relative).c_str(), 0755) == 0 || errno == EEXIST, "mkdir " + relative);
}

void TempTree::Write(const std::string& relative, const std::string& content) const {
  int fd = open(Path(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Check(fd >= 0, "open " + relative);
  Check(write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()),
        "write " + relative);
  close(fd);
}

void TempTree::MakeReadOnly(const std::string& relative) const {
  Check(chmod(Path(relative).c_str(), 0444) == 0, "chmod " + relative);
}

void TempTree::Link(const std::string& target, const std::string& relative) const {
  Check(symlink(target.c_str(), Path(relative).c_str()) == 0, "symlink " + relative);
}

void TempTree::GiveToOrdinaryUser() const {
  if (!RunsAsRoot()) return;
  const OrdinaryUser user = TheOrdinaryUser();
  // The walk below leaves out the root itself, hence this first call. lchown changes a link, not
  // its target.
  Check(lchown(root_.c_str(), user.uid, user.gid) == 0, "chown " + root_);
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root_, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    Check(lchown(it->path().c_str(), user.uid, user.gid) == 0, "chown " + it->path().string());
  }
  // An error also ends the loop, so only this test tells a broken walk from a finished one.
  if (error) throw std::runtime_error("cannot walk " + root_ + ": " + error.message());
}

bool TempTree::Exists(const std::string& relative) const {
  struct stat st;
  // lstat does not follow links, so a dangling link counts as existing.
  return lstat(Path(relative).c_str(), &st) == 0;
}

std::set<std::string> TempTree::Names(const std::string& relative) const {
  std::set<std::string> names;
  DIR* dir = opendir(Path(relative).c_str());
  Check(dir != nullptr, "opendir " + relative);
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  closedir(dir);
  return names;
}
