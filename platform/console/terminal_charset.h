// The character set of the terminal, as the locale names it (LC_ALL,
// LC_CTYPE, LANG): texts are UTF-8 inside the program and go to a terminal
// of another set composed (NFC) and converted, each character that the set
// lacks shown as "?", and keys that such a terminal sends come back as
// UTF-8. Nothing is transliterated: "l’été" shown as "l'été", or "prix€" as
// "prixEUR", would read as the name of another file, and a character left
// out would too.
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

  // A UTF-8 text in the terminal's set, after canonical composition (so that
  // "e" and a combining acute accent become the set's "é"): each character
  // that the set lacks, and each byte that is no UTF-8, becomes "?".
  std::string Encoded(std::string_view utf8);

  // Bytes in the terminal's set as UTF-8; a byte that the set gives no
  // character becomes "?".
  std::string Decoded(std::string_view bytes);

  // A UTF-8 text as the terminal will show it, still in UTF-8: one
  // character, or "?", for each character of its composed form.
  std::string AsShown(std::string_view utf8) { return Decoded(Encoded(utf8)); }

  // One byte of a single-byte set, 0x80 and above, as UTF-8; nothing when
  // the set gives it no character.
  std::optional<std::string> DecodedByte(unsigned char byte);

 private:
  static inline const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

  iconv_t to_terminal_ = kNoConversion;
  iconv_t from_terminal_ = kNoConversion;
};
