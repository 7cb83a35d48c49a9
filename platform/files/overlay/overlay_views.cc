#include "platform/files/overlay/overlay_views.h"

#include <cerrno>
#include <string>

#include "platform/files/host/read_entries.h"
#include "platform/shared/break_monitor.h"
#include "platform/shared/dos_error.h"

namespace {

std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    if (i > start) parts.emplace_back(path.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

// The path of `directory` within the file system of its mount: the mount's
// root, then what follows the mount point in the directory's path. Nothing
// when the path does not go through the mount point.
std::optional<std::string> PathInFileSystem(const MountEntry& mount, const std::string& path) {
  const std::string& point = mount.mount_point;
  const bool under = point == "/" ? path.starts_with("/")
                                  : path.starts_with(point) &&
                                        (path.size() == point.size() || path[point.size()] == '/');
  if (!under) return std::nullopt;
  return mount.root + "/" + path.substr(point == "/" ? 0 : point.size());
}

// Opens the layer at `layer_path` as the mounter named it (links followed, as
// the kernel followed them), then each component below without following a
// link. False when that could not be told: a layer path that is not
// absolute, or that leads nowhere here, or a failure on the way; a layer
// that holds no directory there is told, with no directory.
bool OpenLayer(Host& host, const std::string& layer_path, const std::vector<std::string>& below,
               LayerDirectory& out) {
  if (!layer_path.starts_with("/")) return false;
  std::unique_ptr<HostDirectory> at;
  if (host.OpenRoot(at) != 0) return false;
  const size_t first = layer_path.find_first_not_of('/');
  const std::string inside = first == std::string::npos ? std::string() : layer_path.substr(first);
  if (!inside.empty()) {
    std::unique_ptr<HostDirectory> layer;
    if (at->OpenDirectory(inside, layer) != 0) return false;
    at = std::move(layer);
  }
  for (const std::string& component : below) {
    std::unique_ptr<HostDirectory> next;
    const int error = at->OpenOwnDirectory(component, next);
    if (error == ENOENT || error == ENOTDIR) return true;  // none in this layer
    if (error != 0) return false;
    at = std::move(next);
  }
  if (at->Identify(out.identity) != 0) return false;
  out.directory = std::move(at);
  return true;
}

// Whether the file `name` of the layer below `below` (its directory at the
// merged path) is what the merged view shows, or lends it its data: no layer
// above holds that name, or each that does holds a copy of the metadata
// alone.
FileKinship LayerKinship(const DirectoryViews& views, int below, std::string_view name) {
  for (int i = 0; i < below; ++i) {
    const LayerDirectory& layer = views.layers[static_cast<size_t>(i)];
    if (!layer.directory || layer.data_only) continue;
    HostFileStatus status;
    const int error = layer.directory->StatEntry(name, status);
    if (error == ENOENT) continue;
    if (error == EINTR) ThrowOnHostError(error, ListingErrorNumber);
    // Anything but an ordinary file over it hides it from the merged view,
    // which shows an ordinary file all the same: it changed meanwhile.
    if (error != 0 || status.type != HostFileType::kRegular) return FileKinship::kUnknown;
    if (!views.may_copy_metadata_alone) return FileKinship::kTwoFiles;
    bool metadata_alone = false;
    if (layer.directory->HasAttribute(name, views.metacopy_attribute, metadata_alone) != 0) {
      return FileKinship::kUnknown;
    }
    if (metadata_alone) continue;  // its data is the next layer's file
    return views.attribute_absence_known ? FileKinship::kTwoFiles : FileKinship::kUnknown;
  }
  return FileKinship::kOneFile;
}

// `views` of the merged directory `merged`, against the other directory:
// the kinship when the other is one of its layers; when some layer could not
// be looked at and the other stands on another device, two files of one
// inode number (as the merged view shows a lower file's) may be one.
std::optional<FileKinship> KinshipFromMerged(const DirectoryViews& views,
                                             const ResolvedDirectory& merged,
                                             const FileIdentity& in_merged,
                                             const ResolvedDirectory& other,
                                             const FileIdentity& in_other, std::string_view name) {
  if (!views.merged) return std::nullopt;
  const int layer = views.LayerOf(other.identity());
  if (layer >= 0) return LayerKinship(views, layer, name);
  if (!views.complete && other.identity().device != merged.identity().device &&
      in_merged.inode == in_other.inode) {
    return FileKinship::kUnknown;
  }
  return std::nullopt;
}

}  // namespace

const std::vector<MountEntry>* OverlayViews::Table() {
  if (!table_read_) {
    table_read_ = true;
    std::string text;
    if (host_.ReadMountTable(text) == 0) table_ = ParseMountTable(text);
  }
  return table_ ? &*table_ : nullptr;
}

const HostOverlayDefaults& OverlayViews::Defaults() {
  if (!defaults_) defaults_ = host_.OverlayDefaults();
  return *defaults_;
}

const DirectoryViews& OverlayViews::Of(ResolvedDirectory& directory) {
  if (!directory.views()) directory.set_views(std::make_shared<DirectoryViews>(Look(directory)));
  return *directory.views();
}

// A directory on an overlay whose views cannot all be told is marked merged
// and incomplete: whatever could be one file with it may be.
DirectoryViews OverlayViews::Look(ResolvedDirectory& directory) {
  DirectoryViews views;
  bool overlay = false;
  const int error = directory.host().OnOverlay(overlay);
  if (error == EINTR) ThrowOnHostError(error, ListingErrorNumber);
  if (error == 0 && !overlay) return views;
  views.merged = true;
  views.complete = false;
  HostDirectoryStatus status;
  std::string path;
  const std::vector<MountEntry>* table = Table();
  if (error != 0 || table == nullptr || directory.host().Describe(status) != 0 ||
      directory.host().Path(path) != 0) {
    return views;
  }
  const MountEntry* mount = status.mount != 0 ? FindMount(*table, status.mount) : nullptr;
  if (mount == nullptr || !mount->overlay) return views;
  const std::optional<std::string> inside = PathInFileSystem(*mount, path);
  if (!inside) return views;
  const std::vector<std::string> below = Components(*inside);
  const HostOverlayDefaults& defaults = Defaults();
  views.may_copy_metadata_alone =
      mount->metacopy == MetacopySetting::kOn ||
      (mount->metacopy == MetacopySetting::kDefault && defaults.metacopy);
  views.metacopy_attribute =
      mount->user_attributes ? "user.overlay.metacopy" : "trusted.overlay.metacopy";
  views.attribute_absence_known = mount->user_attributes || defaults.reads_trusted_attributes;
  bool complete = true;
  for (const OverlayLayer& layer : mount->layers) {
    LayerDirectory opened;
    opened.data_only = layer.data_only;
    if (!OpenLayer(host_, layer.path, below, opened)) complete = false;
    views.layers.push_back(std::move(opened));
  }
  views.complete = complete;
  return views;
}

bool OverlayViews::OneDirectory(ResolvedDirectory& first, ResolvedDirectory& second) {
  const DirectoryViews& a = Of(first);
  const DirectoryViews& b = Of(second);
  const int a_top = a.merged ? a.Top() : -1;
  const int b_top = b.merged ? b.Top() : -1;
  if (a_top >= 0 && SameInode(a.layers[static_cast<size_t>(a_top)].identity, second.identity())) {
    return true;
  }
  if (b_top >= 0 && SameInode(b.layers[static_cast<size_t>(b_top)].identity, first.identity())) {
    return true;
  }
  return a_top >= 0 && b_top >= 0 &&
         SameInode(a.layers[static_cast<size_t>(a_top)].identity,
                   b.layers[static_cast<size_t>(b_top)].identity);
}

FileKinship OverlayViews::Kinship(ResolvedDirectory& first, const FileIdentity& in_first,
                                  ResolvedDirectory& second, const FileIdentity& in_second,
                                  std::string_view name) {
  const DirectoryViews& a = Of(first);
  const DirectoryViews& b = Of(second);
  if (!a.merged && !b.merged) return FileKinship::kTwoFiles;
  if (const std::optional<FileKinship> kinship =
          KinshipFromMerged(a, first, in_first, second, in_second, name)) {
    return *kinship;
  }
  if (const std::optional<FileKinship> kinship =
          KinshipFromMerged(b, second, in_second, first, in_first, name)) {
    return *kinship;
  }
  return FileKinship::kTwoFiles;
}
