#include "platform/host_name.h"

#include "platform/cp850_codec.h"
#include "platform/dos_path.h"

namespace {

bool IsInvisibleByte(unsigned char byte) {
  return IsForbiddenPathByte(byte) || byte == '*' || byte == '?' || byte == '\\' || byte == '/';
}

}  // namespace

std::optional<Text> VisibleDosName(std::string_view host_name) {
  if (host_name.empty() || host_name.front() == '.') return std::nullopt;
  std::optional<Text> name = Utf8ToCp850(host_name);
  if (!name || !IsVisibleDosName(*name)) return std::nullopt;
  return name;
}

bool IsVisibleDosName(const Text& name) {
  if (name.empty() || name.front() == '.') return false;
  for (char c : name) {
    if (IsInvisibleByte(static_cast<unsigned char>(c))) return false;
  }
  return true;
}
