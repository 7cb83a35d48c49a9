/*
 * Converts text between UTF-8 and the terminal's character set through a pair of iconv handles,
 * one for each direction. The constructor opens both or leaves both unset, and unset handles make
 * every conversion method pass its input through or, for a single byte, give nothing. Otherwise
 * text going out is composed, cleared of tag characters and converted piece by piece, while bytes
 * coming in are converted directly.
 */
#include "platform/console/terminal_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstring>

#include "platform/console/composed_text.h"
#include "platform/console/display_text.h"

namespace {

bool NamesUtf8(std::string codeset) {
  for (char& c : codeset) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return codeset == "UTF-8" || codeset == "UTF8";
}

// Converts `in` with `handle`; where a character or byte cannot be
// converted, "?" stands in its place and the conversion goes on after it.
std::string Convert(iconv_t handle, std::string_view in, bool from_utf8) {
  // The handle is reused between calls, so any shift state left by an earlier text is reset first.
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char buffer[1024];
  char* next = const_cast<char*>(in.data());
  std::size_t left = in.size();
  while (left > 0) {
    char* to = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t result = iconv(handle, &next, &left, &to, &room);
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    // E2BIG only means that the buffer is full: iconv has advanced `next` and `left`, so the loop
    // goes on with an emptied buffer.
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ or EINVAL: one character (or byte) that has no place.
    const std::size_t skip =
        from_utf8 ? CharacterLength(std::string_view(next, left)) : std::size_t{1};
    // Skipping a whole UTF-8 character gives one "?" for it, not one for each of its bytes: "a😀b"
    // becomes "a?b" in ASCII.
    out += '?';
    next += skip;
    left -= skip;
  }
  // A call without input writes whatever returns a stateful set to its initial state.
  char* to = buffer;
  std::size_t room = sizeof buffer;
  iconv(handle, nullptr, nullptr, &to, &room);
  out.append(buffer, static_cast<std::size_t>(to - buffer));
  return out;
}

}  // namespace

std::string TerminalCharset::LocaleCodeset() {
  // Must come before nl_langinfo, which reports on the locale in force; this changes LC_CTYPE for
  // the whole process.
  setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset ? codeset : "";
}

TerminalCharset::TerminalCharset(const std::string& codeset) {
  if (codeset.empty() || NamesUtf8(codeset)) return;
  to_terminal_ = iconv_open(codeset.c_str(), "UTF-8");
  from_terminal_ = iconv_open("UTF-8", codeset.c_str());
  // utf8() looks at one handle only, so a half-opened pair is closed and both are unset.
  if (to_terminal_ == kNoConversion || from_terminal_ == kNoConversion) {
    if (to_terminal_ != kNoConversion) iconv_close(to_terminal_);
    if (from_terminal_ != kNoConversion) iconv_close(from_terminal_);
    to_terminal_ = from_terminal_ = kNoConversion;
  }
}

TerminalCharset::~TerminalCharset() {
  if (to_terminal_ != kNoConversion) iconv_close(to_terminal_);
  if (from_terminal_ != kNoConversion) iconv_close(from_terminal_);
}

std::string TerminalCharset::Encoded(std::string_view utf8) {
  if (this->utf8()) return std::string(utf8);
  const std::string composed = Composed(utf8);
  // iconv leaves the tag characters (U+E0000 to U+E007F, F3 A0 80 80 to
  // F3 A0 81 BF) out without a word; no set but Unicode holds them.
  std::string out;
  std::string_view rest = composed;
  for (std::size_t i = 0; i + 4 <= rest.size();) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(rest[i + k]); };
    if (byte(0) == 0xF3 && byte(1) == 0xA0 && (byte(2) == 0x80 || byte(2) == 0x81) &&
        byte(3) >= 0x80 && byte(3) <= 0xBF) {
      out += Convert(to_terminal_, rest.substr(0, i), true);
      out += '?';
      rest.remove_prefix(i + 4);
      i = 0;
    } else {
      ++i;
    }
  }
  return out + Convert(to_terminal_, rest, true);
}

std::string TerminalCharset::Decoded(std::string_view bytes) {
  if (utf8()) return std::string(bytes);
  return Convert(from_terminal_, bytes, false);
}

std::optional<std::string> TerminalCharset::DecodedByte(unsigned char byte) {
  if (utf8()) return std::nullopt;
  const char one = static_cast<char>(byte);
  std::string decoded = Convert(from_terminal_, std::string_view(&one, 1), false);
  // A "?" is read as failure, so the byte of a real question mark also gives nothing.
  if (decoded == "?" || decoded.empty()) return std::nullopt;
  return decoded;
}
