#include "platform/files/overlay/overlay_views.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/files/host/host_path.h"
#include "platform/files/host/read_entries.h"
#include "platform/shared/break_monitor.h"
#include "platform/shared/dos_error.h"

namespace {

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

// Whether the file `name` of layer `below` (its directory at the views'
// path) is one file with what layer `from` shows of that name, the merged
// view's file when `from` is the top: no layer from there down to it holds
// that name, or each that does holds a copy of the metadata alone, whose
// data lies further down.
FileKinship LayerKinship(const DirectoryViews& views, int from, int below, std::string_view name) {
  for (int i = from; i < below; ++i) {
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
  if (layer >= 0) return LayerKinship(views, 0, layer, name);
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

// The layers of `mount` at the path `inside` its file system (below each
// layer's directory), with what the overlay says of copies of the metadata
// alone.
DirectoryViews OverlayViews::ViewsAt(const MountEntry& mount, const std::string& inside) {
  DirectoryViews views;
  const std::vector<std::string> below = SplitHostPath(inside);
  const HostOverlayDefaults& defaults = Defaults();
  views.may_copy_metadata_alone =
      mount.metacopy == MetacopySetting::kOn ||
      (mount.metacopy == MetacopySetting::kDefault && defaults.metacopy);
  views.metacopy_attribute =
      mount.user_attributes ? "user.overlay.metacopy" : "trusted.overlay.metacopy";
  views.attribute_absence_known = mount.user_attributes || defaults.reads_trusted_attributes;
  for (const OverlayLayer& layer : mount.layers) {
    LayerDirectory opened;
    opened.data_only = layer.data_only;
    if (!OpenLayer(host_, layer.path, below, opened)) views.complete = false;
    views.layers.push_back(std::move(opened));
  }
  return views;
}

// The device and the path from the file system's root: the kernel's path
// of the directory, its mount point replaced by the mount's root, so that a
// directory reached through a bind mount stands where it is.
OverlayViews::Whereabouts OverlayViews::WhereaboutsOf(HostDirectory& directory) {
  Whereabouts where;
  HostDirectoryStatus status;
  std::string path;
  if (directory.Describe(status) != 0 || directory.Path(path) != 0) return where;
  const std::vector<MountEntry>* table = Table();
  const MountEntry* mount =
      table != nullptr && status.mount != 0 ? FindMount(*table, status.mount) : nullptr;
  const std::optional<std::string> inside =
      mount != nullptr ? PathInFileSystem(*mount, path) : std::optional<std::string>(path);
  if (!inside) return where;
  where.known = true;
  where.device = status.device;
  for (const std::string& component : SplitHostPath(*inside)) where.path += "/" + component;
  return where;
}

// Where a layer's directory stands, the mounter's path followed as the
// kernel followed it.
const OverlayViews::Whereabouts& OverlayViews::LayerRoot(size_t mount, size_t layer) {
  const std::vector<MountEntry>& table = *table_;
  if (layer_roots_.size() < table.size()) layer_roots_.resize(table.size());
  std::optional<std::vector<Whereabouts>>& roots = layer_roots_[mount];
  if (!roots) {
    roots.emplace();
    for (const OverlayLayer& each : table[mount].layers) {
      LayerDirectory opened;
      Whereabouts where;
      if (OpenLayer(host_, each.path, {}, opened) && opened.directory) {
        where = WhereaboutsOf(*opened.directory);
      }
      roots->push_back(std::move(where));
    }
  }
  return (*roots)[layer];
}

// A directory stands in a layer when it is on the layer's file system, at a
// path below the layer's directory there, and the layer's directory below
// it, reached without following a link, is this very directory. The mount
// table is read at the first directory asked about; with no overlay in it
// nothing more is asked.
const std::vector<LayerPlace>& OverlayViews::PlacesOf(ResolvedDirectory& directory) {
  Of(directory);
  DirectoryViews& views = *directory.views();
  if (views.places) return *views.places;
  views.places.emplace();
  const std::vector<MountEntry>* table = Table();
  if (table == nullptr || views.merged) return *views.places;
  std::optional<Whereabouts> here;
  for (size_t mount = 0; mount < table->size(); ++mount) {
    const MountEntry& entry = (*table)[mount];
    for (size_t layer = 0; entry.overlay && layer < entry.layers.size(); ++layer) {
      if (!here) here = WhereaboutsOf(directory.host());
      if (!here->known) return *views.places;
      const Whereabouts& root = LayerRoot(mount, layer);
      if (!root.known || root.device != here->device) continue;
      if (here->path != root.path && !here->path.starts_with(root.path + "/")) continue;
      const std::string below = here->path.substr(root.path.size());
      LayerDirectory found;
      if (OpenLayer(host_, entry.layers[layer].path, SplitHostPath(below), found) &&
          found.directory && SameInode(found.identity, directory.identity())) {
        views.places->push_back(LayerPlace{mount, layer, below});
      }
    }
  }
  return *views.places;
}

// Two directories of two layers of one overlay at one path: the files of a
// name are one when the upper one is a copy of the metadata alone of the
// lower one's.
FileKinship OverlayViews::LayersKinship(ResolvedDirectory& first, ResolvedDirectory& second,
                                        std::string_view name) {
  if (PlacesOf(first).empty() || PlacesOf(second).empty()) return FileKinship::kTwoFiles;
  DirectoryViews& views = *first.views();
  if (!views.partner_views || !SameInode(views.partner, second.identity())) {
    views.partner = second.identity();
    views.partner_views.reset();
    for (const LayerPlace& mine : *views.places) {
      for (const LayerPlace& theirs : *second.views()->places) {
        if (views.partner_views || mine.mount != theirs.mount || mine.below != theirs.below ||
            mine.layer == theirs.layer) {
          continue;
        }
        views.own_layer = mine.layer;
        views.partner_layer = theirs.layer;
        views.partner_views =
            std::make_shared<DirectoryViews>(ViewsAt((*table_)[mine.mount], mine.below));
      }
    }
    if (!views.partner_views) views.partner_views = std::make_shared<DirectoryViews>();
  }
  const DirectoryViews& layers = *views.partner_views;
  if (layers.layers.empty()) return FileKinship::kTwoFiles;
  const size_t upper = std::min(views.own_layer, views.partner_layer);
  const size_t lower = std::max(views.own_layer, views.partner_layer);
  if (!layers.layers[upper].directory || !layers.layers[lower].directory) {
    return FileKinship::kUnknown;
  }
  return LayerKinship(layers, static_cast<int>(upper), static_cast<int>(lower), name);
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
  DirectoryViews merged = ViewsAt(*mount, *inside);
  merged.merged = true;
  return merged;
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
  if (!a.merged && !b.merged) return LayersKinship(first, second, name);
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
