// The kernel's table of mounts (/proc/self/mountinfo), read into what the
// overlay views need: each mount's id, device, root within its file system
// and mount point; for an overlay, its layers as the kernel tells them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An overlay's layers, upper first when it has one, then the lower ones
// from the top down. Paths are the mounter's, unescaped.
struct OverlayLayer {
  std::string path;
  bool upper = false;
  bool data_only = false;  // a lower layer that holds file data only
};

enum class MetacopySetting { kDefault, kOn, kOff };

struct MountEntry {
  uint64_t id = 0;
  uint32_t major = 0;
  uint32_t minor = 0;
  std::string root;         // the mounted directory, within its file system
  std::string mount_point;  // where it is seen
  std::string type;
  bool overlay = false;
  std::vector<OverlayLayer> layers;  // an overlay's
  MetacopySetting metacopy = MetacopySetting::kDefault;
  bool user_attributes = false;  // the overlay keeps its marks in user.*
};

// The entries of a mountinfo text; a line it cannot read is left out.
std::vector<MountEntry> ParseMountTable(std::string_view text);

// The entry of mount `id`, or nullptr.
const MountEntry* FindMount(const std::vector<MountEntry>& table, uint64_t id);
