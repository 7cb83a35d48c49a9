// What an overlay file system makes of two held directories and of the files
// of one name in them: the views of each directory (its layers), looked at
// once per directory, from the kernel's table of mounts read once; whether
// the two are one directory seen twice; whether two files are one file in
// the overlay's terms (the merged view's file, and the layer's file that it
// shows or whose data it reads).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/files/overlay/directory_views.h"
#include "platform/files/overlay/mount_table.h"
#include "platform/files/resolved_directory.h"

class OverlayViews {
 public:
  explicit OverlayViews(Host& host) : host_(host) {}

  // The views of `directory`, looked at on the first call and kept with it.
  // A directory on no overlay costs one call to the host.
  const DirectoryViews& Of(ResolvedDirectory& directory);

  // Whether one of the two is the merged view of the other (the layer the
  // merged directory is), or both are merged views of one layer directory.
  bool OneDirectory(ResolvedDirectory& first, ResolvedDirectory& second);

  // Whether the files `name` of the two directories, whose statuses are
  // given, are one file in an overlay's terms: seen through the merged view
  // and in a layer, or in two layers (a copy of the metadata alone above its
  // data). Past the first call for a pair, nothing is asked of the host when
  // neither directory is seen through an overlay or stands in its layers.
  FileKinship Kinship(ResolvedDirectory& first, const FileIdentity& in_first,
                      ResolvedDirectory& second, const FileIdentity& in_second,
                      std::string_view name);

 private:
  DirectoryViews Look(ResolvedDirectory& directory);
  DirectoryViews ViewsAt(const MountEntry& mount, const std::string& inside);
  const std::vector<LayerPlace>& PlacesOf(ResolvedDirectory& directory);
  // Where a directory stands on its file system: its device, and its path
  // from the file system's root (through whatever mount reaches it).
  struct Whereabouts {
    bool known = false;
    uint64_t device = 0;
    std::string path;
  };
  Whereabouts WhereaboutsOf(HostDirectory& directory);
  const Whereabouts& LayerRoot(size_t mount, size_t layer);
  FileKinship LayersKinship(ResolvedDirectory& first, ResolvedDirectory& second,
                            std::string_view name);
  const std::vector<MountEntry>* Table();
  const HostOverlayDefaults& Defaults();

  Host& host_;
  std::optional<std::vector<MountEntry>> table_;  // read once, when first needed
  bool table_read_ = false;
  // Where each overlay's layers stand, as this process reaches them; not
  // known for one it cannot open.
  std::vector<std::optional<std::vector<Whereabouts>>> layer_roots_;
  std::optional<HostOverlayDefaults> defaults_;
};
