#include "platform/host_name.h"

#include <array>

#include "platform/cp850_codec.h"
#include "platform/dos_path.h"

namespace {

// Bytes that a path would not read back as part of the name.
bool IsInvisibleByte(unsigned char byte) {
  static const auto kInvisible = [] {
    std::array<bool, 256> invisible{};
    for (int c = 0; c < 256; ++c) invisible[c] = IsForbiddenPathByte(static_cast<unsigned char>(c));
    for (unsigned char c : {'*', '?', '\\', '/'}) invisible[c] = true;
    return invisible;
  }();
  return kInvisible[byte];
}

}  // namespace

std::optional<Text> VisibleDosName(std::string_view host_name) {
  if (host_name.empty() || host_name.front() == '.') return std::nullopt;
  Text name(host_name);
  if (!IsVisibleDosName(name)) return std::nullopt;
  return name;
}

bool IsVisibleDosName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  // Only names that the old code page could hold are seen so far.
  if (!Utf8ToCp850(name)) return false;
  for (char c : name) {
    if (IsInvisibleByte(static_cast<unsigned char>(c))) return false;
  }
  return true;
}
