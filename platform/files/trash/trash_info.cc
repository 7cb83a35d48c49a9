/*
 * Builds the names and text that the trash keeps for one file, from the arguments alone.
 * TrashEntryName proposes a name for an attempt without knowing whether it is free, and leaves
 * room for the suffix that TrashInfoName adds to it. TrashInfoText copies the path as given, so
 * PercentEncoded has to run first.
 */
#include "platform/files/trash/trash_info.h"

#include "platform/shared/utf8_char.h"

namespace {

constexpr size_t kLongestName = 255;
constexpr std::string_view kInfoSuffix = ".trashinfo";

bool KeptAsIs(unsigned char byte) {
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
      (byte >= '0' && byte <= '9')) {
    return true;
  }
  return std::string_view("-_.!~*'()/").find(static_cast<char>(byte)) != std::string_view::npos;
}

}  // namespace

std::string PercentEncoded(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(bytes.size());
  for (char c : bytes) {
    // Unsigned, so that a byte from 0x80 up shifts to an index within kHex: 0xE9 gives "%E9".
    const auto byte = static_cast<unsigned char>(c);
    if (KeptAsIs(byte)) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string TrashEntryName(std::string_view name, uint64_t attempt) {
  std::string suffix;
  if (attempt > 1) {
    suffix = ".";
    suffix += std::to_string(attempt);
  }
  // The info suffix takes 10 bytes, which leaves 245 for attempt 1 and 243 for attempt 2, whose
  // ".2" is kept whole.
  const size_t room = kLongestName - kInfoSuffix.size() - suffix.size();
  if (name.size() > room) {
    // Stepping by characters, where a byte that begins no well-formed
    // character counts as one: a character is never split, and bytes that
    // are none may be cut anywhere.
    size_t cut = 0;
    while (cut < room) {
      const size_t length = FirstUtf8Char(name.substr(cut)).length;
      if (cut + length > room) break;
      cut += length;
    }
    name = name.substr(0, cut);
  }
  std::string entry(name);
  entry += suffix;
  return entry;
}

std::string TrashInfoName(std::string_view entry_name) {
  std::string info(entry_name);
  info += kInfoSuffix;
  return info;
}

std::string TrashInfoText(std::string_view encoded_path, std::string_view deletion_date) {
  std::string text = "[Trash Info]\nPath=";
  text += encoded_path;
  text += "\nDeletionDate=";
  text += deletion_date;
  text += "\n";
  return text;
}
