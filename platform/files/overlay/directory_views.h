// The views of one held directory through an overlay file system: when the
// directory is the overlay's merged view of a directory, the directories at
// the same path in each of its layers (the upper one and the lower ones),
// held open, and what the overlay tells of copies of a file's metadata alone;
// when it is a directory of a layer, where it stands in the overlays.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_identity.h"
#include "platform/files/host/host_directory.h"

// A layer's directory at the merged directory's path.
struct LayerDirectory {
  // nullptr when the layer holds no directory there.
  std::unique_ptr<HostDirectory> directory;
  FileIdentity identity;
  bool data_only = false;  // a lower layer that lends file data, never names
};

// Where a directory stands in an overlay's layer: the overlay (its place in
// the mount table), the layer, and the path below the layer's directory.
struct LayerPlace {
  size_t mount = 0;
  size_t layer = 0;
  std::string below;
};

struct DirectoryViews {
  // The directory is seen through an overlay.
  bool merged = false;
  // Each layer could be looked at: its directory there, or that it holds
  // none, is known.
  bool complete = true;
  // The upper layer first, when there is one, then the lower ones from the
  // top down.
  std::vector<LayerDirectory> layers;
  // Whether the overlay may copy up a file's metadata alone, leaving its
  // data in a lower layer; the attribute that marks such a copy; and whether
  // that attribute reading as absent means it is.
  bool may_copy_metadata_alone = false;
  const char* metacopy_attribute = "trusted.overlay.metacopy";
  bool attribute_absence_known = false;

  // For a directory on no overlay: its places in overlays' layers, once
  // looked at.
  std::optional<std::vector<LayerPlace>> places;
  // The directory it was last found beside in another layer of one overlay,
  // the layers of the two, and that overlay's views at their path.
  FileIdentity partner;
  size_t own_layer = 0;
  size_t partner_layer = 0;
  std::shared_ptr<DirectoryViews> partner_views;

  // The layer whose directory the merged one is, where its changes go: the
  // first that holds one; -1 for none.
  int Top() const {
    for (size_t i = 0; i < layers.size(); ++i) {
      if (layers[i].directory && !layers[i].data_only) return static_cast<int>(i);
    }
    return -1;
  }

  // The layer whose directory is `directory` (the same inode of the same
  // device, however it was reached); -1 for none.
  int LayerOf(const FileIdentity& directory) const {
    for (size_t i = 0; i < layers.size(); ++i) {
      if (layers[i].directory && SameInode(layers[i].identity, directory)) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
};
