/*
 * Turns the text of the mount table into MountEntry values, line by line. A line is cut at blanks
 * first and its fields are unescaped after, so an escaped separator never splits a field; overlay
 * options follow the same order with commas. The layers end up in one vector, upper first,
 * whatever order the options came in.
 */
#include "platform/files/overlay/mount_table.h"

#include <charconv>

namespace {

// The loop runs one step past the end to close the last part. Empty parts are kept: "a,,b" gives
// three, and an empty text gives one. The views point into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != separator) continue;
    parts.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The kernel writes a blank, a tab, a new line, a backslash (and in an
// overlay's options a comma or an equals sign) as a backslash and three
// octal digits.
std::string Unescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // For "\040" this gives 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash without three octal
    // digits after it is copied as it stands.
    if (text[i] == '\\' && i + 3 < text.size() && IsOctal(text[i + 1]) && IsOctal(text[i + 2]) &&
        IsOctal(text[i + 3])) {
      out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                               (text[i + 3] - '0'));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

template <typename Number>
bool ReadNumber(std::string_view text, Number& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole field must be the number: "44x" fails, as does an empty or too large one.
  return error == std::errc() && end == text.data() + text.size();
}

// The lower layers of "lowerdir=": separated by ':', a "::" before the data
// layers, a ':' within a path written "\:" (after the octal escapes are
// undone).
void AddLowerLayers(const std::string& value, std::vector<OverlayLayer>& layers) {
  OverlayLayer layer;
  bool data_only = false;
  for (size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] == '\\' && i + 1 < value.size()) {
      layer.path += value[++i];
      continue;
    }
    if (i < value.size() && value[i] != ':') {
      layer.path += value[i];
      continue;
    }
    // In "/a::/b" the first ':' stores "/a"; the second finds an empty path and sets data_only,
    // which then holds for "/b" and all that follow in this value.
    if (!layer.path.empty()) {
      layer.data_only = data_only;
      layers.push_back(std::move(layer));
      layer = OverlayLayer{};
    } else if (i < value.size()) {
      data_only = true;  // the second ':' of "::"
    }
  }
}

void ReadOverlayOptions(std::string_view options, MountEntry& entry) {
  // Gathered apart and appended last, since "upperdir" may come after "lowerdir" and must still
  // stand first.
  std::vector<OverlayLayer> lowers;
  for (std::string_view option : Split(options, ',')) {
    const size_t equals = option.find('=');
    const std::string_view key = option.substr(0, equals);
    const std::string value =
        equals == std::string_view::npos ? std::string() : Unescaped(option.substr(equals + 1));
    if (key == "upperdir") {
      entry.layers.insert(entry.layers.begin(), OverlayLayer{value, true, false});
    } else if (key == "lowerdir") {
      AddLowerLayers(value, lowers);
    } else if (key == "lowerdir+") {
      lowers.push_back(OverlayLayer{value, false, false});
    } else if (key == "datadir+") {
      lowers.push_back(OverlayLayer{value, false, true});
    } else if (key == "metacopy") {
      entry.metacopy = value == "on" ? MetacopySetting::kOn : MetacopySetting::kOff;
    } else if (key == "userxattr") {
      entry.user_attributes = true;
    }
  }
  for (OverlayLayer& lower : lowers) entry.layers.push_back(std::move(lower));
}

// id parent major:minor root mount-point options [optional fields] - type
// source super-options
bool ReadLine(std::string_view line, MountEntry& entry) {
  const std::vector<std::string_view> fields = Split(line, ' ');
  if (fields.size() < 10) return false;
  // Six fields come before the optional ones, so the search for "-" starts at index 6; three more
  // must follow it.
  size_t dash = 6;
  while (dash < fields.size() && fields[dash] != "-") ++dash;
  if (dash + 3 >= fields.size()) return false;
  const size_t colon = fields[2].find(':');
  if (colon == std::string_view::npos || !ReadNumber(fields[0], entry.id) ||
      !ReadNumber(fields[2].substr(0, colon), entry.major) ||
      !ReadNumber(fields[2].substr(colon + 1), entry.minor)) {
    return false;
  }
  entry.root = Unescaped(fields[3]);
  entry.mount_point = Unescaped(fields[4]);
  entry.type = Unescaped(fields[dash + 1]);
  entry.overlay = entry.type == "overlay";
  if (entry.overlay) ReadOverlayOptions(fields[dash + 3], entry);
  return true;
}

}  // namespace

std::vector<MountEntry> ParseMountTable(std::string_view text) {
  std::vector<MountEntry> table;
  for (std::string_view line : Split(text, '\n')) {
    // A fresh entry for each line keeps values from a half-read line out of the next.
    MountEntry entry;
    if (ReadLine(line, entry)) table.push_back(std::move(entry));
  }
  return table;
}

// The pointer leads into `table` and holds only while that vector lives unchanged.
const MountEntry* FindMount(const std::vector<MountEntry>& table, uint64_t id) {
  for (const MountEntry& entry : table) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}
