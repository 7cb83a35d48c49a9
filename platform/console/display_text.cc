#include "platform/console/display_text.h"

#include <unistr.h>
#include <uniwidth.h>

namespace {

bool IsPlainAscii(unsigned char byte) { return byte >= 0x20 && byte < 0x7F; }

// The code point at the start of `text` and its length, or a length of 0
// when the first byte opens no well-formed character.
std::size_t Decode(std::string_view text, ucs4_t& code) {
  const int length = u8_mbtoucr(&code, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

bool IsControl(ucs4_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

}  // namespace

void AppendShown(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t run = i;
    while (run < text.size() && IsPlainAscii(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text, i, run - i);
    i = run;
    if (i == text.size()) break;
    ucs4_t code = 0;
    const std::size_t length = Decode(text.substr(i), code);
    if (length == 0 || IsControl(code)) {
      out += kReplacementCharacter;
      i += length == 0 ? 1 : length;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
}

std::string Shown(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendShown(out, text);
  return out;
}

void AppendShownLines(std::string& out, std::string_view text) {
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    AppendShown(out, text.substr(0, end));
    out += '\n';
    text.remove_prefix(end + 1);
  }
  AppendShown(out, text);
}

bool IsShownAsItStands(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (IsPlainAscii(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    ucs4_t code = 0;
    const std::size_t length = Decode(text.substr(i), code);
    if (length == 0 || IsControl(code)) return false;
    i += length;
  }
  return true;
}

std::size_t CharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  if (static_cast<unsigned char>(text[0]) < 0x80) return 1;
  ucs4_t code = 0;
  const std::size_t length = Decode(text, code);
  return length == 0 ? 1 : length;
}

int CharacterWidth(std::string_view character) {
  if (character.empty()) return 0;
  if (IsPlainAscii(static_cast<unsigned char>(character[0]))) return 1;
  ucs4_t code = 0;
  if (Decode(character, code) == 0) return 1;  // shown as U+FFFD
  const int width = uc_width(code, "UTF-8");
  return width < 0 ? 1 : width;
}

int ShownWidth(std::string_view shown) {
  int width = 0;
  while (!shown.empty()) {
    const std::size_t length = CharacterLength(shown);
    width += CharacterWidth(shown.substr(0, length));
    shown.remove_prefix(length);
  }
  return width;
}

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < count && end < text.size(); ++i) {
    end += CharacterLength(text.substr(end));
  }
  return text.substr(0, end);
}
