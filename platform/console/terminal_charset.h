// The character set of the terminal, as the locale names it (LC_ALL,
// LC_CTYPE, LANG): texts are UTF-8 inside the program and go to a terminal
// of another set converted, characters that the set lacks transliterated
// (as iconv does it for the locale), and keys that such a terminal sends
// come back as UTF-8.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

class TerminalCharset {
 public:
  // The set of the environment's locale.
  static std::string LocaleCodeset();

  // A terminal of the set `codeset` (as nl_langinfo(CODESET) names it). A
  // set that iconv does not know is taken as UTF-8.
  explicit TerminalCharset(const std::string& codeset);
  ~TerminalCharset();
  TerminalCharset(const TerminalCharset&) = delete;
  TerminalCharset& operator=(const TerminalCharset&) = delete;

  bool utf8() const { return to_terminal_ == kNoConversion; }

  // A UTF-8 text in the terminal's set: each character that the set lacks
  // becomes its transliteration, or "?".
  std::string Encoded(std::string_view utf8);

  // Bytes in the terminal's set as UTF-8; a byte that the set gives no
  // character becomes "?".
  std::string Decoded(std::string_view bytes);

  // A UTF-8 text as the terminal will show it, still in UTF-8.
  std::string Transliterated(std::string_view utf8) { return Decoded(Encoded(utf8)); }

  // One byte of a single-byte set, 0x80 and above, as UTF-8; nothing when
  // the set gives it no character.
  std::optional<std::string> DecodedByte(unsigned char byte);

 private:
  static inline const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

  iconv_t to_terminal_ = kNoConversion;  // UTF-8 to the set, transliterating
  iconv_t from_terminal_ = kNoConversion;
};
