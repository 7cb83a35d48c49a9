#include "platform/console/display_text.h"

#include <uniwidth.h>

#include "platform/shared/utf8_char.h"

namespace {

bool IsPlainAscii(unsigned char byte) { return byte >= 0x20 && byte < 0x7F; }

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

// The characters that change the order or the lines in which the terminal
// lays out what follows them, so that a name could read as another one: the
// embeddings, overrides and isolates of bidirectional text and their ends,
// and the line and paragraph separators.
bool RearrangesText(char32_t code) {
  return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
         code == 0x2028 || code == 0x2029;
}

// Whether `c` is shown as it stands: a well-formed character that is no
// control character and does not rearrange the text after it.
bool IsShowable(const Utf8Char& c) {
  return c.code && !IsControl(*c.code) && !RearrangesText(*c.code);
}

}  // namespace

void AppendShown(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t run = i;
    while (run < text.size() && IsPlainAscii(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text, i, run - i);
    i = run;
    if (i == text.size()) break;
    const Utf8Char c = FirstUtf8Char(text.substr(i));
    if (IsShowable(c)) {
      out.append(text, i, c.length);
    } else {
      out += kReplacementCharacter;
    }
    i += c.length;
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
    const Utf8Char c = FirstUtf8Char(text.substr(i));
    if (!IsShowable(c)) return false;
    i += c.length;
  }
  return true;
}

std::size_t CharacterLength(std::string_view text) {
  return text.empty() ? 0 : FirstUtf8Char(text).length;
}

int CharacterWidth(std::string_view character) {
  if (character.empty()) return 0;
  if (IsPlainAscii(static_cast<unsigned char>(character[0]))) return 1;
  const Utf8Char c = FirstUtf8Char(character);
  if (!c.code) return 1;  // shown as U+FFFD
  const int width = uc_width(*c.code, "UTF-8");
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
