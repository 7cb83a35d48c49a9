#include "platform/files/trash/trash.h"

#include <algorithm>
#include <cerrno>

#include "platform/files/trash/trash_info.h"
#include "platform/shared/dos_error.h"
#include "platform/shared/translation.h"

namespace {

// A rename works only within one mount: two mounts of one file system (a
// bind mount) are two places, where the host tells mounts apart.
bool SameMount(const HostDirectoryStatus& a, const HostDirectoryStatus& b) {
  return a.device == b.device && a.mount == b.mount;
}

// Why a trash could not be used, as the fatal line says it.
Text CauseOfError(int error) {
  switch (error) {
    case EROFS: return Tr("système de fichiers en lecture seule");
    case EACCES:
    case EPERM: return Tr("accès refusé");
    case ENOSPC: return Tr("disque plein");
    case EDQUOT: return Tr("quota de disque dépassé");
    case EXDEV: return Tr("autre système de fichiers que le fichier");
    case ENOTDIR:
    case ELOOP: return Tr("n'est pas un répertoire");
    case ENAMETOOLONG: return Tr("nom trop long");
    case ENOENT: return Tr("chemin introuvable");
    case EIO: return Tr("erreur d'E/S du périphérique");
    default: break;
  }
  Text cause = Tr("erreur système ");
  cause += std::to_string(error);
  return cause;
}

// DosError kTrashFailure: "(cause) - trash directory tried".
[[noreturn]] void ThrowTrashFailure(const Text& cause, const Text& location) {
  Text detail = "(" + cause + ")";
  if (!location.empty()) detail += " - " + location;
  throw DosError(kTrashFailure, std::move(detail));
}

[[noreturn]] void ThrowTrashError(int error, const Text& location) {
  ThrowTrashFailure(CauseOfError(error), location);
}

std::string Joined(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// The directory `name` in `parent`, not followed if a link, made (only its
// owner may enter it) when missing.
int OpenOrMake(HostDirectory& parent, std::string_view name, std::unique_ptr<HostDirectory>& out) {
  int error = parent.OpenOwnDirectory(name, out);
  if (error != ENOENT) return error;
  error = parent.MakeDirectory(name);
  if (error != 0 && error != EEXIST) return error;
  return parent.OpenOwnDirectory(name, out);
}

// Whether the open `directory` belongs to the user `uid`.
bool Owns(HostDirectory& directory, uint32_t uid, const Text& location) {
  HostDirectoryStatus status;
  if (const int error = directory.Describe(status)) ThrowTrashError(error, location);
  return status.owner == uid;
}

// The files/ and info/ folders of the trash directory `trash`, made when
// missing; nothing when either belongs to another user than `uid`, who
// could read and remove what is put there.
std::shared_ptr<HostTrash> TrashIn(HostDirectory& trash, uint32_t uid, const Text& location,
                                   std::string path_prefix) {
  std::unique_ptr<HostDirectory> files;
  std::unique_ptr<HostDirectory> info;
  if (const int error = OpenOrMake(trash, "files", files)) ThrowTrashError(error, location);
  if (!Owns(*files, uid, location)) return nullptr;
  if (const int error = OpenOrMake(trash, "info", info)) ThrowTrashError(error, location);
  if (!Owns(*info, uid, location)) return nullptr;
  return std::make_shared<HostTrash>(std::move(files), std::move(info), location,
                                     std::move(path_prefix));
}

// Opens the absolute host `path`, links followed.
int OpenHostPath(Host& host, const std::string& path, std::unique_ptr<HostDirectory>& out) {
  std::unique_ptr<HostDirectory> root;
  if (const int error = host.OpenRoot(root)) return error;
  const size_t start = path.find_first_not_of('/');
  return root->OpenDirectory(start == std::string::npos ? "." : path.substr(start), out);
}

// Where the home trash stands (device, mount and owner): its own place, or,
// while it does not exist yet, that of the nearest folder above it that
// does, where it would be made. A
// failure other than a missing folder ends the search for a trash, so that
// no other trash is taken for a home trash that could not be looked at.
HostDirectoryStatus PlaceOfHomeTrash(Host& host, const std::string& trash_path) {
  std::string path = trash_path;
  for (;;) {
    std::unique_ptr<HostDirectory> directory;
    int error = OpenHostPath(host, path, directory);
    HostDirectoryStatus status;
    if (error == 0) error = directory->Describe(status);
    if (error == 0) return status;
    if (error != ENOENT || path == "/") ThrowTrashError(error, trash_path);
    const size_t slash = path.find_last_of('/');
    path = slash == 0 ? "/" : path.substr(0, slash);
  }
}

// Makes every missing folder of the absolute `path`, links followed, and
// opens it.
int MakeHostPath(Host& host, const std::string& path, std::unique_ptr<HostDirectory>& out) {
  std::unique_ptr<HostDirectory> at;
  if (const int error = host.OpenRoot(at)) return error;
  size_t start = 0;
  while (start < path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    std::unique_ptr<HostDirectory> next;
    int error = at->OpenDirectory(part, next);
    if (error == ENOENT) {
      error = at->MakeDirectory(part);
      if (error == 0 || error == EEXIST) error = at->OpenDirectory(part, next);
    }
    if (error != 0) return error;
    at = std::move(next);
  }
  out = std::move(at);
  return 0;
}

// The home trash, made as needed; nothing when it, or its files/ or info/,
// belongs to another user than `uid`.
std::shared_ptr<HostTrash> HomeTrash(Host& host, const std::string& trash_path, uint32_t uid,
                                     const std::string& directory_path) {
  std::unique_ptr<HostDirectory> trash;
  if (const int error = MakeHostPath(host, trash_path, trash)) ThrowTrashError(error, trash_path);
  if (!Owns(*trash, uid, trash_path)) return nullptr;
  std::string prefix = PercentEncoded(directory_path);
  if (prefix.back() != '/') prefix += '/';
  return TrashIn(*trash, uid, trash_path, std::move(prefix));
}

// The top directory of the mount that `start` is on: the highest folder
// above it, reached by "..", that is still on the same mount.
std::unique_ptr<HostDirectory> TopDirectory(HostDirectory& start, const Text& shown) {
  std::unique_ptr<HostDirectory> at;
  if (const int error = start.OpenDirectory(".", at)) ThrowTrashError(error, shown);
  HostDirectoryStatus status;
  if (const int error = at->Describe(status)) ThrowTrashError(error, shown);
  for (;;) {
    std::unique_ptr<HostDirectory> parent;
    if (const int error = at->OpenDirectory("..", parent)) ThrowTrashError(error, shown);
    HostDirectoryStatus above;
    if (const int error = parent->Describe(above)) ThrowTrashError(error, shown);
    if (!SameMount(above, status) || above.inode == status.inode) return at;
    at = std::move(parent);
    status = above;
  }
}

// Whether a step on the shared trash failed because it is not there or not
// the user's to use (the other trash then serves), not for a host failure.
bool Unusable(int error) {
  return error == ENOENT || error == ENOTDIR || error == EACCES || error == EPERM;
}

// $topdir/.Trash/$uid, when $topdir/.Trash is a directory (not a link) with
// the sticky bit and $uid in it is a directory of the user's own (made when
// missing); nothing otherwise, and nothing of it changed but the $uid
// folder made. A host failure on the way ends the search.
std::unique_ptr<HostDirectory> SharedTrash(HostDirectory& top, uint32_t uid,
                                           const std::string& location) {
  std::unique_ptr<HostDirectory> shared;
  HostDirectoryStatus status;
  int error = top.OpenOwnDirectory(".Trash", shared);
  if (error == 0) error = shared->Describe(status);
  if (error != 0) {
    if (Unusable(error)) return nullptr;
    ThrowTrashError(error, location);
  }
  if (!status.sticky) return nullptr;
  std::unique_ptr<HostDirectory> own;
  error = OpenOrMake(*shared, std::to_string(uid), own);
  if (error == 0) error = own->Describe(status);
  if (error != 0) {
    if (Unusable(error)) return nullptr;
    ThrowTrashError(error, location);
  }
  return status.owner == uid ? std::move(own) : nullptr;
}

std::shared_ptr<HostTrash> TopDirectoryTrash(HostDirectory& directory, uint32_t uid,
                                             const std::string& directory_path) {
  std::unique_ptr<HostDirectory> top = TopDirectory(directory, directory_path);
  std::string top_path;
  if (const int error = top->Path(top_path)) ThrowTrashError(error, directory_path);
  // Path= is relative to the top directory.
  std::string relative;
  if (directory_path != top_path) {
    const std::string under = top_path == "/" ? top_path : top_path + "/";
    if (!directory_path.starts_with(under)) ThrowTrashError(ENOENT, directory_path);
    relative = directory_path.substr(under.size());
  }
  std::string prefix = relative.empty() ? std::string() : PercentEncoded(relative) + "/";

  const std::string shared_location = Joined(Joined(top_path, ".Trash"), std::to_string(uid));
  if (std::unique_ptr<HostDirectory> shared = SharedTrash(*top, uid, shared_location)) {
    if (std::shared_ptr<HostTrash> trash = TrashIn(*shared, uid, shared_location, prefix)) {
      return trash;
    }
  }
  std::string own_name = ".Trash-";
  own_name += std::to_string(uid);
  const std::string location = Joined(top_path, own_name);
  std::unique_ptr<HostDirectory> own;
  if (const int error = OpenOrMake(*top, own_name, own)) ThrowTrashError(error, location);
  HostDirectoryStatus status;
  if (const int error = own->Describe(status)) ThrowTrashError(error, location);
  if (status.owner == uid) {
    if (std::shared_ptr<HostTrash> trash = TrashIn(*own, uid, location, std::move(prefix))) {
      return trash;
    }
  }
  ThrowTrashFailure(Tr("répertoire d'un autre utilisateur"), location);
}

// What refused a move for lack of rights, as the fatal line names it: the
// deletion directory, when the user may not change it (or it has the
// sticky bit, which keeps others' files in it), or else the trash.
Text RefusingPlace(int error, HostTrash& trash, ResolvedDirectory& directory) {
  if (error != EACCES && error != EPERM) return trash.location();
  HostDirectory& host = directory.host();
  HostDirectoryStatus status;
  const bool refuses =
      host.CheckWritable() != 0 || (error == EPERM && host.Describe(status) == 0 && status.sticky);
  std::string path;
  if (!refuses || host.Path(path) != 0) return trash.location();
  return path;
}

}  // namespace

std::shared_ptr<HostTrash> OpenTrashFor(Host& host, ResolvedDirectory& directory) {
  std::string directory_path;
  if (const int error = directory.host().Path(directory_path)) ThrowTrashError(error, "");
  HostDirectoryStatus status;
  if (const int error = directory.host().Describe(status)) {
    ThrowTrashError(error, directory_path);
  }
  const HostUser user = host.User();
  // The home trash serves only where it is the user's own: never one of
  // another user (whose HOME a privileged run may have kept), nor made in
  // another user's folder.
  if (!user.data_home.empty()) {
    const std::string home_trash = Joined(user.data_home, "Trash");
    const HostDirectoryStatus place = PlaceOfHomeTrash(host, home_trash);
    if (SameMount(place, status) && place.owner == user.uid) {
      if (std::shared_ptr<HostTrash> trash =
              HomeTrash(host, home_trash, user.uid, directory_path)) {
        return trash;
      }
    }
  }
  return TopDirectoryTrash(directory.host(), user.uid, directory_path);
}

// The info file reserves the name: made exclusively, it is the one claim on
// that name in info/, and the rename, which never replaces anything, finds
// whether files/ holds it already (a file left there without its info file);
// the name is then given up and the next one tried. No check point for a
// break request stands between the two steps, so a request to stop finds
// either both done or neither.
void MoveIntoTrash(Host& host, HostTrash& trash, ResolvedDirectory& directory,
                   std::string_view name) {
  const std::string contents =
      TrashInfoText(trash.path_prefix() + PercentEncoded(name), host.LocalTimeNow());
  for (uint64_t attempt = 1;; ++attempt) {
    const std::string entry = TrashEntryName(name, attempt);
    const std::string info_name = TrashInfoName(entry);
    const int create_error = trash.info().CreateFile(info_name, contents);
    if (create_error == EEXIST) continue;
    if (create_error != 0) ThrowTrashError(create_error, trash.location());
    const int move_error = directory.host().MoveEntry(name, trash.files(), entry);
    if (move_error == 0) return;
    bool info_stays = false;
    trash.info().RemoveEntry(info_name, info_stays);
    if (move_error == EEXIST) continue;
    if (move_error == ENOENT) throw DosError(kFileNotFound);
    ThrowTrashError(move_error, RefusingPlace(move_error, trash, directory));
  }
}
