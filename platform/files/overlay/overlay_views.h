// What an overlay file system makes of two held directories and of the files
// of one name in them: the views of each directory (its layers), looked at
// once per directory, from the kernel's table of mounts read once; whether
// the two are one directory seen twice; whether two files are one file in
// the overlay's terms (the merged view's file, and the layer's file that it
// shows or whose data it reads).
#pragma once

#include <optional>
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
  // given, are one file in an overlay's terms. Nothing is asked of the host
  // when neither directory is seen through an overlay.
  FileKinship Kinship(ResolvedDirectory& first, const FileIdentity& in_first,
                      ResolvedDirectory& second, const FileIdentity& in_second,
                      std::string_view name);

 private:
  DirectoryViews Look(ResolvedDirectory& directory);
  const std::vector<MountEntry>* Table();
  const HostOverlayDefaults& Defaults();

  Host& host_;
  std::optional<std::vector<MountEntry>> table_;  // read at the first overlay
  bool table_read_ = false;
  std::optional<HostOverlayDefaults> defaults_;
};
