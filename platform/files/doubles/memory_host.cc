/*
 * Keeps a tree of shared nodes and answers host file operations over it with errno values, 0
 * meaning success. Directory, file and entry reader handles hold nodes, not paths, so they go on
 * working after their node is taken out of the tree. Apart from MemoryFile::Status, the handle
 * operations pass through MemoryHost::Call first, which counts them and may fail them before any
 * state changes. The calls that build the tree are not counted, and throw std::invalid_argument on
 * misuse. Handles refer back to the MemoryHost, which must outlive their use.
 */
#include "platform/files/doubles/memory_host.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <stdexcept>
#include <string_view>

#include "platform/files/host/host_path.h"

namespace {

constexpr uint64_t kDevice = 0x4d454d;  // any fixed number will do
// How deep links may lead into links before Lookup gives up with ELOOP; without it a link that
// names itself would recurse without end.
constexpr int kMostLinks = 40;

}  // namespace

struct MemoryHost::Node {
  HostFileType type = HostFileType::kDirectory;
  // 0 means not numbered yet; Attach goes by this to tell a new node from a moved or mounted one.
  uint64_t inode = 0;
  bool owner_writable = true;
  bool keep_when_removed = false;
  std::string content;        // of a file
  int64_t writes = 0;         // to its contents since it was made
  uint64_t device = kDevice;  // the file system it belongs to
  uint32_t owner = 1000;
  bool sticky = false;
  std::set<std::string> attributes;  // extended ones
  std::string target;                // of a link
  // Weak, because the parent owns its entries: a shared pointer back would make a cycle that is
  // never freed.
  std::weak_ptr<Node> parent;
  // A directory's entries, by name and in their order of making.
  std::map<std::string, std::pair<uint64_t, std::shared_ptr<Node>>> entries;
  // Mirrors `entries`: the number stored with an entry is its key here. Whoever adds or removes an
  // entry has to change both maps.
  std::map<uint64_t, std::string> order;
  // The first entry gets 1, and numbers are not reused after a removal, so a reader can keep its
  // place by number alone.
  uint64_t next_order = 0;
  // Advisory locks taken on a directory by the handles open on it.
  int shared_locks = 0;
  // Lock state lies on the node and not on the handle, so that two handles opened separately on
  // one directory conflict.
  bool exclusive_lock = false;

  // "." and ".." are not stored, so they come back as missing here; Lookup deals with them itself.
  std::shared_ptr<Node> Entry(const std::string& name) const {
    auto found = entries.find(name);
    return found == entries.end() ? nullptr : found->second.second;
  }
};

namespace {

using Node = MemoryHost::Node;

// An entry's device is its file system's (the one device, unless a mount
// was made); its inode tells it apart. A file's size is its contents', and
// its times count the writes to it.
FileIdentity IdentityOf(const Node& node) {
  FileIdentity identity;
  identity.device = node.device;
  identity.inode = node.inode;
  identity.size = node.content.size();
  // With the write count as both times, a rewrite shows even when the size stays the same: the
  // times go from 0 to 1.
  identity.change_nanoseconds = node.writes;
  identity.modification_nanoseconds = node.writes;
  identity.links = 1;  // an entry is the one name of its node
  return identity;
}

std::shared_ptr<Node> ParentOf(const std::shared_ptr<Node>& node) {
  std::shared_ptr<Node> parent = node->parent.lock();
  // So ".." at the root stays at the root, as on a POSIX host.
  return parent ? parent : node;  // the root, or a removed directory
}

// Walks `path` from `start`, links in directories always followed and the
// last one when `follow_last`. Nothing, with `error` set, when it fails.
std::shared_ptr<Node> Lookup(const std::shared_ptr<Node>& root, std::shared_ptr<Node> start,
                             std::string_view path, bool follow_last, int depth, int& error) {
  // An absolute path ignores `start`. This serves link targets too, since they are looked up
  // through the same function.
  if (!path.empty() && path.front() == '/') start = root;
  std::shared_ptr<Node> at = start;
  const std::vector<std::string> parts = SplitHostPath(path);
  for (size_t i = 0; i < parts.size(); ++i) {
    // Tested before each part and not after the last, so a path may end at a file, while "A.TXT/X"
    // or "A.TXT/." gives ENOTDIR.
    if (at->type != HostFileType::kDirectory) {
      error = ENOTDIR;
      return nullptr;
    }
    const bool last = i + 1 == parts.size();
    if (parts[i] == ".") continue;
    if (parts[i] == "..") {
      at = ParentOf(at);
      continue;
    }
    std::shared_ptr<Node> next = at->Entry(parts[i]);
    if (!next) {
      error = ENOENT;
      return nullptr;
    }
    // A link in the middle of a path has to be followed to go on; a last one is returned as itself
    // unless `follow_last`.
    if (next->type == HostFileType::kSymlink && (!last || follow_last)) {
      if (depth >= kMostLinks) {
        error = ELOOP;
        return nullptr;
      }
      // Looked up from `at`, the directory that holds the link: a LINK in /D with target "A.TXT"
      // leads to /D/A.TXT. The target's own last part is followed as well, so a chain of links is
      // walked to its end.
      next = Lookup(root, at, next->target, true, depth + 1, error);
      if (!next) return nullptr;
    }
    at = next;
  }
  return at;
}

uint64_t NextInode() {
  // Shared by every MemoryHost in the process, so nodes of two hosts differ in inode too. The
  // first number given is 2, and 0 stays free to mean "none".
  static uint64_t inode = 1;
  return ++inode;
}

// Links `node` into directory `parent` as `name`, last in its order: a new
// node gets its inode and its parent's file system, a moved one keeps both.
void Attach(const std::shared_ptr<Node>& parent, const std::string& name,
            std::shared_ptr<Node> node) {
  // MakeMount numbers its node beforehand, which is how a mount keeps a device of its own here
  // instead of taking its parent's.
  if (node->inode == 0) {
    node->inode = NextInode();
    node->device = parent->device;
  }
  node->parent = parent;
  const uint64_t order = ++parent->next_order;
  // `name` must be free: an entry already under it would be replaced while its old number stayed
  // in `order`.
  parent->entries[name] = {order, std::move(node)};
  parent->order[order] = name;
}

// Reads a directory as readdir does: ".", "..", then the entries in their order of making. It
// keeps the number of the last entry given and not an iterator, so the directory may change
// between reads: with entries 1, 2 and 3, removing 2 after 1 was read leads on to 3, and an entry
// made meanwhile is read last.
class MemoryEntryReader : public HostEntryReader {
 public:
  MemoryEntryReader(MemoryHost& host, std::shared_ptr<Node> directory)
      : host_(host), directory_(std::move(directory)) {}

  int Next(HostEntry& entry, bool& at_end) override {
    // A failed call leaves the place as it was, so the next one gives the entry that this one
    // would have given. Finding the end is a call as well: a directory of two files takes five.
    if (const int error = host_.Call(HostOperation::kNextEntry)) return error;
    at_end = false;
    if (dots_given_ < 2) {
      name_ = dots_given_++ == 0 ? "." : "..";
      entry.name = name_;
      // An untyped entry makes the caller ask for the type with a call of its own.
      entry.type = host_.entries_typed() ? HostFileType::kDirectory : HostFileType::kUnknown;
      return 0;
    }
    // The first number above the last one given. Numbers start at 1, so 0 stands before every
    // entry.
    auto next = directory_->order.upper_bound(last_order_);
    if (next == directory_->order.end()) {
      at_end = true;
      return 0;
    }
    last_order_ = next->first;
    name_ = next->second;
    entry.name = name_;
    const HostFileType type = directory_->Entry(name_)->type;
    entry.type = host_.entries_typed() ? type : HostFileType::kUnknown;
    return 0;
  }

 private:
  MemoryHost& host_;
  std::shared_ptr<Node> directory_;
  int dots_given_ = 0;
  uint64_t last_order_ = 0;
  std::string name_;
};

// Reads the contents that the file holds at each read, as a host does.
class MemoryFile : public HostFile {
 public:
  MemoryFile(MemoryHost& host, std::shared_ptr<Node> node) : host_(host), node_(std::move(node)) {}

  // Makes no Call, so it is neither counted nor open to planted failures.
  int Status(HostFileStatus& out) override {
    out.type = node_->type;
    out.owner_writable = node_->owner_writable;
    out.identity = IdentityOf(*node_);
    return 0;
  }

  int Read(char* buffer, size_t size, size_t& got) override {
    if (const int error = host_.Call(HostOperation::kRead)) return error;
    const std::string& content = node_->content;
    // The comparison comes before the subtraction, which would wrap around if the file had been
    // rewritten shorter than position_. Reading 10 bytes with a buffer of 4 gives 4, 4, 2 and then
    // 0, the end of the file.
    got = position_ < content.size() ? std::min(size, content.size() - position_) : 0;
    std::copy_n(content.data() + position_, got, buffer);
    position_ += got;
    return 0;
  }

 private:
  MemoryHost& host_;
  // Shared, so an open file can still be read after its entry is removed.
  std::shared_ptr<Node> node_;
  size_t position_ = 0;
};

// A handle on one directory node. Single names go to the node's entries, while calls that take
// paths go through Lookup, with root_ for absolute paths and links. The handle also owns at most
// one advisory lock on its node, which ends with it.
class MemoryDirectory : public HostDirectory {
 public:
  MemoryDirectory(MemoryHost& host, std::shared_ptr<Node> root, std::shared_ptr<Node> node)
      : host_(host), root_(std::move(root)), node_(std::move(node)) {}
  ~MemoryDirectory() override { Unlock(); }
  // A copy would carry lock_ along, and both destructors would then release the one lock.
  MemoryDirectory(const MemoryDirectory&) = delete;
  MemoryDirectory& operator=(const MemoryDirectory&) = delete;

  int OpenDirectory(std::string_view name, std::unique_ptr<HostDirectory>& out) override {
    if (const int error = host_.Call(HostOperation::kOpenDirectory)) return error;
    int error = 0;
    // A link in the last place is followed here, unlike in OpenOwnDirectory and OpenSubdirectory,
    // which look at the entry itself and give ENOTDIR for a link.
    std::shared_ptr<Node> found = Lookup(root_, node_, name, true, 0, error);
    if (!found) return error;
    if (found->type != HostFileType::kDirectory) return ENOTDIR;
    out = std::make_unique<MemoryDirectory>(host_, root_, std::move(found));
    return 0;
  }

  int ReadEntries(std::unique_ptr<HostEntryReader>& out) override {
    if (const int error = host_.Call(HostOperation::kReadEntries)) return error;
    out = std::make_unique<MemoryEntryReader>(host_, node_);
    return 0;
  }

  int StatEntry(std::string_view name, HostFileStatus& out) override {
    if (const int error = host_.Call(HostOperation::kStatEntry)) return error;
    int error = 0;
    std::shared_ptr<Node> found = Lookup(root_, node_, name, false, 0, error);
    if (!found) return error;
    out.type = found->type;
    out.owner_writable = found->owner_writable;
    out.identity = IdentityOf(*found);
    return 0;
  }

  // As the host opens with O_NOFOLLOW: a link is refused, whatever it names.
  int OpenFile(std::string_view name, std::unique_ptr<HostFile>& out) override {
    if (const int error = host_.Call(HostOperation::kOpenFile)) return error;
    int error = 0;
    std::shared_ptr<Node> found = Lookup(root_, node_, name, false, 0, error);
    if (!found) return error;
    if (found->type == HostFileType::kSymlink) return ELOOP;
    if (found->type == HostFileType::kDirectory) return EISDIR;
    out = std::make_unique<MemoryFile>(host_, std::move(found));
    return 0;
  }

  // Nothing is cached here: the same as StatEntry, and counted with it.
  int CachedStatEntry(std::string_view name, HostFileStatus& out) override {
    return StatEntry(name, out);
  }

  int RemoveEntry(std::string_view name, bool& name_stays) override {
    if (const int error = host_.Call(HostOperation::kRemoveEntry)) return error;
    auto found = node_->entries.find(std::string(name));
    if (found == node_->entries.end()) return ENOENT;
    if (found->second.second->type == HostFileType::kDirectory) return EISDIR;
    if (host_.IsReadOnlyDevice(node_->device)) return EROFS;
    if (!node_->owner_writable) return EACCES;
    // Set once every refusal is behind. For an entry marked by KeepWhenRemoved the call reports
    // success and leaves it where it is.
    name_stays = found->second.second->keep_when_removed;
    if (name_stays) return 0;
    // Goes first, because it needs the number that `found` points to; erasing the entry
    // invalidates `found`.
    node_->order.erase(found->second.first);
    node_->entries.erase(found);
    return 0;
  }

  int Identify(FileIdentity& out) override {
    if (const int error = host_.Call(HostOperation::kIdentify)) return error;
    out = IdentityOf(*node_);
    return 0;
  }

  int Describe(HostDirectoryStatus& out) override {
    if (const int error = host_.Call(HostOperation::kDescribe)) return error;
    out = {node_->device, node_->inode, node_->device, node_->owner, node_->sticky};
    return 0;
  }

  int OpenOwnDirectory(std::string_view name, std::unique_ptr<HostDirectory>& out) override {
    if (const int error = host_.Call(HostOperation::kOpenDirectory)) return error;
    std::shared_ptr<Node> found = node_->Entry(std::string(name));
    if (!found) return ENOENT;
    if (found->type != HostFileType::kDirectory) return ENOTDIR;
    out = std::make_unique<MemoryDirectory>(host_, root_, std::move(found));
    return 0;
  }

  int OpenSubdirectory(std::string_view name, bool same_mount,
                       std::unique_ptr<HostDirectory>& out) override {
    if (const int error = host_.Call(HostOperation::kOpenDirectory)) return error;
    std::shared_ptr<Node> found = node_->Entry(std::string(name));
    if (!found) return ENOENT;
    if (found->type != HostFileType::kDirectory) return ENOTDIR;
    // Refuses a directory that MakeMount made, as its device differs from that of the directory
    // holding it.
    if (same_mount && found->device != node_->device) return EXDEV;
    out = std::make_unique<MemoryDirectory>(host_, root_, std::move(found));
    return 0;
  }

  int MakeDirectory(std::string_view name) override {
    if (const int error = host_.Call(HostOperation::kMakeDirectory)) return error;
    return AddEntry(name, HostFileType::kDirectory, "");
  }

  int CreateFile(std::string_view name, std::string_view contents) override {
    if (const int error = host_.Call(HostOperation::kCreateFile)) return error;
    return AddEntry(name, HostFileType::kRegular, contents);
  }

  int MoveEntry(std::string_view name, HostDirectory& to, std::string_view new_name) override {
    if (const int error = host_.Call(HostOperation::kMoveEntry)) return error;
    // `to` must be a MemoryDirectory too, since the cast is not checked.
    const std::shared_ptr<Node>& into = static_cast<MemoryDirectory&>(to).node_;
    auto found = node_->entries.find(std::string(name));
    if (found == node_->entries.end()) return ENOENT;
    // Past this point both directories lie on one device, so a single read-only check covers the
    // two of them.
    if (into->device != node_->device) return EXDEV;
    if (host_.IsReadOnlyDevice(node_->device)) return EROFS;
    if (!node_->owner_writable || !into->owner_writable) return EACCES;
    // An entry that is there already is not replaced, not even when it is the moved one under its
    // own name.
    if (into->entries.contains(std::string(new_name))) return EEXIST;
    // Keeps the node alive across the erase. Attach then gives it a new parent and the last place
    // in that parent's order, with inode and device unchanged.
    std::shared_ptr<Node> moved = found->second.second;
    node_->order.erase(found->second.first);
    node_->entries.erase(found);
    Attach(into, std::string(new_name), std::move(moved));
    return 0;
  }

  int CheckWritable() override {
    if (const int error = host_.Call(HostOperation::kCheckWritable)) return error;
    if (host_.IsReadOnlyDevice(node_->device)) return EROFS;
    return node_->owner_writable ? 0 : EACCES;
  }

  // Builds the path from its end while climbing to the root: for /D/SUB it is "/SUB" first, then
  // "/D/SUB". A node does not know its name, so each step searches the parent's entries for the
  // node itself.
  int Path(std::string& out) override {
    if (const int error = host_.Call(HostOperation::kPath)) return error;
    std::string path;
    std::shared_ptr<Node> at = node_;
    while (at != root_) {
      std::shared_ptr<Node> parent = at->parent.lock();
      if (!parent) return ENOENT;  // taken out of the tree
      std::string name;
      for (const auto& [entry_name, entry] : parent->entries) {
        if (entry.second == at) name = entry_name;
      }
      path.insert(0, "/" + name);
      at = parent;
    }
    // For the root the loop does not run, and the empty path has to become "/".
    out = path.empty() ? "/" : path;
    return 0;
  }

  int OnOverlay(bool& overlay) override {
    if (const int error = host_.Call(HostOperation::kOnOverlay)) return error;
    overlay = host_.IsOverlayDevice(node_->device);
    return 0;
  }

  // As the kernel: a trusted.* attribute reads as absent unless shown.
  int HasAttribute(std::string_view name, const char* attribute, bool& present) override {
    if (const int error = host_.Call(HostOperation::kHasAttribute)) return error;
    int error = 0;
    std::shared_ptr<Node> found = Lookup(root_, node_, name, false, 0, error);
    if (!found) return error;
    const std::string wanted(attribute);
    present = found->attributes.contains(wanted) &&
              (!wanted.starts_with("trusted.") || host_.OverlayDefaults().reads_trusted_attributes);
    return 0;
  }

  // As flock: a handle holds one lock at a time, which a new one replaces.
  int Lock(bool exclusive) override {
    if (const int error = host_.Call(HostOperation::kLock)) return error;
    // Its own lock goes first, so that a handle does not conflict with itself. As with flock, a
    // refused change loses the old lock: if two handles share one and the first asks for an
    // exclusive lock, the count falls from 2 to 1, the call gives EWOULDBLOCK and the first handle
    // holds nothing.
    Unlock();
    const bool others_shared = node_->shared_locks > 0;
    if (node_->exclusive_lock || (exclusive && others_shared)) return EWOULDBLOCK;
    if (exclusive) {
      node_->exclusive_lock = true;
    } else {
      ++node_->shared_locks;
    }
    lock_ = exclusive ? kExclusiveLock : kSharedLock;
    return 0;
  }

 private:
  enum LockHeld { kNoLock, kSharedLock, kExclusiveLock };

  // Can be called again or with no lock held, as lock_ records what there is to give back.
  void Unlock() {
    if (lock_ == kExclusiveLock) node_->exclusive_lock = false;
    if (lock_ == kSharedLock) --node_->shared_locks;
    lock_ = kNoLock;
  }

  // Adds what the services make, under the rules of the host: read-only mounts and directories
  // refuse it, and the new node belongs to the host's current user. The building calls use Add
  // instead, which checks neither.
  int AddEntry(std::string_view name, HostFileType type, std::string_view contents) {
    if (host_.IsReadOnlyDevice(node_->device)) return EROFS;
    if (!node_->owner_writable) return EACCES;
    if (node_->entries.contains(std::string(name))) return EEXIST;
    auto node = std::make_shared<Node>();
    node->type = type;
    node->owner = host_.User().uid;
    node->content = contents;
    Attach(node_, std::string(name), std::move(node));
    return 0;
  }

  LockHeld lock_ = kNoLock;
  MemoryHost& host_;
  std::shared_ptr<Node> root_;
  std::shared_ptr<Node> node_;
};

}  // namespace

// working_ is copied from root_, so root_ has to be declared before it in the class. next_device_
// starts one above the tree's own device, so that no mount shares it.
MemoryHost::MemoryHost()
    : root_(std::make_shared<Node>()), working_(root_), next_device_(kDevice + 1) {
  // The root is not attached to any parent, so it is numbered here.
  root_->inode = NextInode();
}

MemoryHost::~MemoryHost() = default;

// Two walks in one. With `make`, missing directories are made part by part, `follow_last` is
// ignored, and anything else in the way throws. Without it nothing is made, and a failed lookup
// gives nullptr with its errno value dropped, so the caller has to test the result.
std::shared_ptr<Node> MemoryHost::Walk(const std::string& path, bool follow_last, bool make) const {
  if (make) {
    std::shared_ptr<Node> at = path.starts_with("/") ? root_ : working_;
    for (const std::string& part : SplitHostPath(path)) {
      int error = 0;
      std::shared_ptr<Node> next = Lookup(root_, at, part, true, 0, error);
      if (!next && error == ENOENT && at->type == HostFileType::kDirectory) {
        // A Node is a directory unless told otherwise, so no type is set.
        next = std::make_shared<Node>();
        Attach(at, part, next);
      }
      if (!next || next->type != HostFileType::kDirectory) {
        throw std::invalid_argument("not a directory: " + path);
      }
      at = next;
    }
    return at;
  }
  int error = 0;
  return Lookup(root_, working_, path, follow_last, 0, error);
}

// Splits "/D/A.TXT" into the name "A.TXT" and the directory /D, which is made if missing. A bare
// "A.TXT" belongs to the working directory, and "/A.TXT" to the root, where cutting at the slash
// would leave an empty path. "/D/" has no name after its slash and throws.
std::shared_ptr<Node> MemoryHost::ParentFor(const std::string& path, std::string& name) const {
  const size_t slash = path.find_last_of('/');
  name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    throw std::invalid_argument("no entry name: " + path);
  }
  if (slash == std::string::npos) return working_;
  return Walk(slash == 0 ? "/" : path.substr(0, slash), true, true);
}

void MemoryHost::Add(const std::string& path, std::shared_ptr<Node> node) {
  std::string name;
  std::shared_ptr<Node> parent = ParentFor(path, name);
  if (parent->entries.contains(name)) throw std::invalid_argument("exists: " + path);
  Attach(parent, name, std::move(node));
}

// A directory that exists already is left as it is, without an exception.
void MemoryHost::MakeDirectory(const std::string& path) { Walk(path, true, true); }

void MemoryHost::MakeFile(const std::string& path, const std::string& content) {
  auto node = std::make_shared<Node>();
  node->type = HostFileType::kRegular;
  node->content = content;
  Add(path, std::move(node));
}

void MemoryHost::WriteFile(const std::string& path, const std::string& content) {
  std::shared_ptr<Node> node = Walk(path, false, false);
  if (!node || node->type != HostFileType::kRegular) {
    throw std::invalid_argument("no file: " + path);
  }
  node->content = content;
  // Moves the times that IdentityOf reports, even when the new contents equal the old.
  ++node->writes;
}

void MemoryHost::MakeSymlink(const std::string& path, const std::string& target) {
  auto node = std::make_shared<Node>();
  node->type = HostFileType::kSymlink;
  node->target = target;
  Add(path, std::move(node));
}

void MemoryHost::MakeSpecialFile(const std::string& path) {
  auto node = std::make_shared<Node>();
  node->type = HostFileType::kOther;
  Add(path, std::move(node));
}

void MemoryHost::SetOwnerWritable(const std::string& path, bool writable) {
  std::shared_ptr<Node> node = Walk(path, false, false);
  if (!node) throw std::invalid_argument("missing: " + path);
  node->owner_writable = writable;
}

void MemoryHost::KeepWhenRemoved(const std::string& path) {
  std::shared_ptr<Node> node = Walk(path, false, false);
  if (!node) throw std::invalid_argument("missing: " + path);
  node->keep_when_removed = true;
}

void MemoryHost::Remove(const std::string& path) {
  std::string name;
  std::shared_ptr<Node> parent = ParentFor(path, name);
  auto found = parent->entries.find(name);
  if (found == parent->entries.end()) throw std::invalid_argument("missing: " + path);
  parent->order.erase(found->second.first);
  // Cuts a removed directory off for the handles still open on it: Path then gives ENOENT, and
  // ".." stays where it is. It has to come before the erase, which invalidates `found`. Unlike
  // RemoveEntry, this takes directories too and heeds no write protection.
  found->second.second->parent.reset();
  parent->entries.erase(found);
}

void MemoryHost::SetWorkingDirectory(const std::string& path) {
  std::shared_ptr<Node> node = Walk(path, true, false);
  if (!node || node->type != HostFileType::kDirectory) {
    throw std::invalid_argument("not a directory: " + path);
  }
  // Handles opened earlier keep the directory they were opened on; the change reaches those that
  // OpenWorkingDirectory makes from now on.
  working_ = node;
}

void MemoryHost::MakeMount(const std::string& path, bool read_only) {
  auto node = std::make_shared<Node>();
  std::string name;
  std::shared_ptr<Node> parent = ParentFor(path, name);
  if (parent->entries.contains(name)) throw std::invalid_argument("exists: " + path);
  // Numbered before Attach, which would otherwise give the node its parent's device. Nodes made
  // below the mount later inherit the new device from it.
  node->inode = NextInode();
  node->device = next_device_++;
  Attach(parent, name, node);
  // Being read-only goes by device, so it covers whatever lies on this mount. The building calls
  // do not look at it, and a test can still fill the directory.
  if (read_only) read_only_devices_.push_back(node->device);
}

void MemoryHost::MakeOverlay(const std::string& path, const std::string& options) {
  MakeMount(path);
  // The number that MakeMount has just used.
  const uint64_t device = next_device_ - 1;
  overlay_devices_.push_back(device);
  // A line in the form of Linux's mountinfo: ids, major:minor, root, mount point and options, then
  // after the "-" the type, the source and the file system's options, where the test's `options`
  // end up.
  mount_lines_ += std::to_string(device) + " 1 0:" + std::to_string(device) + " / " + path +
                  " rw - overlay overlay rw," + options + "\n";
}

void MemoryHost::SetAttribute(const std::string& path, const std::string& attribute) {
  std::shared_ptr<Node> node = Walk(path, false, false);
  if (!node) throw std::invalid_argument("missing: " + path);
  node->attributes.insert(attribute);
}

void MemoryHost::SetOverlayDefaults(const HostOverlayDefaults& defaults) {
  overlay_defaults_ = defaults;
}

bool MemoryHost::IsOverlayDevice(uint64_t device) const {
  return std::ranges::find(overlay_devices_, device) != overlay_devices_.end();
}

int MemoryHost::ReadMountTable(std::string& out) {
  if (const int error = Call(HostOperation::kReadMountTable)) return error;
  // The tree's own line comes first, then one for each overlay. A directory from MakeMount alone
  // adds no line.
  out = std::to_string(kDevice) + " 0 0:" + std::to_string(kDevice) +
        " / / rw - memory memory rw\n" + mount_lines_;
  return 0;
}

void MemoryHost::SetOwner(const std::string& path, uint32_t uid) {
  std::shared_ptr<Node> node = Walk(path, false, false);
  if (!node) throw std::invalid_argument("missing: " + path);
  node->owner = uid;
}

void MemoryHost::SetSticky(const std::string& path, bool sticky) {
  std::shared_ptr<Node> node = Walk(path, false, false);
  if (!node) throw std::invalid_argument("missing: " + path);
  node->sticky = sticky;
}

void MemoryHost::SetUser(const HostUser& user) { user_ = user; }

void MemoryHost::SetLocalTime(const std::string& text) { local_time_ = text; }

std::string MemoryHost::Contents(const std::string& path) const {
  std::shared_ptr<Node> node = Walk(path, false, false);
  if (!node) throw std::invalid_argument("missing: " + path);
  return node->content;
}

bool MemoryHost::IsReadOnlyDevice(uint64_t device) const {
  for (uint64_t read_only : read_only_devices_) {
    if (read_only == device) return true;
  }
  return false;
}

bool MemoryHost::Exists(const std::string& path) const {
  return Walk(path, false, false) != nullptr;
}

std::vector<std::string> MemoryHost::EntryNames(const std::string& directory) const {
  std::shared_ptr<Node> node = Walk(directory, true, false);
  if (!node || node->type != HostFileType::kDirectory) {
    throw std::invalid_argument("not a directory: " + directory);
  }
  std::vector<std::string> names;
  // Taken from `order`, as `entries` would give the names sorted.
  for (const auto& [order, name] : node->order) names.push_back(name);
  return names;
}

void MemoryHost::SetEntriesTyped(bool typed) { entries_typed_ = typed; }

void MemoryHost::FailOperation(HostOperation operation, int nth, int error) {
  // Stored as an absolute count: after two stats, an nth of 1 is kept as 3. An operation may have
  // several failures waiting.
  faults_.emplace(operation, std::pair(counts_[operation] + nth, error));
}

int64_t MemoryHost::OperationCount(HostOperation operation) const {
  auto found = counts_.find(operation);
  return found == counts_.end() ? 0 : found->second;
}

// The gate that host operations pass first: it counts the call and returns the planted errno
// value, or 0 to go on. A failed call counts as well, and its failure is used up.
int MemoryHost::Call(HostOperation operation) {
  const int64_t count = ++counts_[operation];
  auto [first, last] = faults_.equal_range(operation);
  for (auto it = first; it != last; ++it) {
    if (it->second.first == count) {
      // Copied before the erase, which invalidates `it`; for the same reason the loop is left at
      // once.
      const int error = it->second.second;
      faults_.erase(it);
      return error;
    }
  }
  return 0;
}

int MemoryHost::OpenRoot(std::unique_ptr<HostDirectory>& out) {
  if (const int error = Call(HostOperation::kOpenDirectory)) return error;
  out = std::make_unique<MemoryDirectory>(*this, root_, root_);
  return 0;
}

int MemoryHost::OpenWorkingDirectory(std::unique_ptr<HostDirectory>& out) {
  if (const int error = Call(HostOperation::kOpenDirectory)) return error;
  // Holds the directory that is current now, so a later SetWorkingDirectory does not move this
  // handle.
  out = std::make_unique<MemoryDirectory>(*this, root_, working_);
  return 0;
}
