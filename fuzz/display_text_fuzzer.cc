// Fuzzes the text layer on the way to the screen: any bytes (a name from
// disk can hold anything) are shown as valid UTF-8 without control
// characters, unchanged when they already were; the screen model lays the
// shown text out exactly where a terminal puts it, at any width; upper-casing
// keeps every byte it does not change; a terminal of another character set
// gets only what that set holds, one character or "?" for each character of
// the composed text.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistr.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/console/composed_text.h"
#include "platform/console/display_text.h"
#include "platform/console/doubles/test_terminal.h"
#include "platform/console/screen_model.h"
#include "platform/console/terminal_charset.h"
#include "platform/console/upper_case.h"

namespace {

bool IsValidUtf8(const std::string& text) {
  return u8_check(reinterpret_cast<const uint8_t*>(text.data()), text.size()) == nullptr;
}

// A control character, or one that reorders or breaks the line after it
// (the bidirectional embeddings, overrides and isolates, the line and
// paragraph separators).
bool HasControlCharacter(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    ucs4_t code = 0;
    const int length =
        u8_mbtoucr(&code, reinterpret_cast<const uint8_t*>(text.data() + i), text.size() - i);
    if (length <= 0) return true;
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return true;
    if ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069)) return true;
    if (code == 0x2028 || code == 0x2029) return true;
    i += static_cast<std::size_t>(length);
  }
  return false;
}

std::size_t Characters(const std::string& text) {
  return u8_mbsnlen(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void CheckShown(const std::string& text) {
  const std::string shown = Shown(text);
  FUZZ_CHECK(IsValidUtf8(shown), "what is shown is valid UTF-8");
  FUZZ_CHECK(!HasControlCharacter(shown), "what is shown holds no control character");
  FUZZ_CHECK(Shown(shown) == shown, "what is shown is shown as it stands");
  FUZZ_CHECK(IsShownAsItStands(text) == (shown == text), "text already shown stays");
  if (IsValidUtf8(text) && !HasControlCharacter(text)) {
    FUZZ_CHECK(shown == text, "printable UTF-8 is shown unchanged");
  }
  FUZZ_CHECK(FirstCharacters(text, text.size()) == text, "no text has more characters than bytes");
}

// The screen model and a terminal fed the same shown text agree on the
// cursor, and on the columns of the last row from column 1.
void CheckLayout(const std::string& shown, int width, int row, int column) {
  ScreenModel screen(width, 12);
  screen.Place(row, column);
  TestTerminal terminal(width, 12, row, column);
  screen.Print(shown);
  terminal.Feed(shown);
  const int model_column = screen.column();
  FUZZ_CHECK(screen.row() == terminal.row() && model_column == terminal.column(),
             "the screen model puts the cursor where the terminal does");
  const int columns = ScreenModel::LastRowColumns(shown, width);
  FUZZ_CHECK(columns >= 0 && columns <= width, "the last row's columns fit the screen");
  FUZZ_CHECK((columns == 0) == shown.empty() || ShownWidth(shown) == 0,
             "only a text of no columns takes none");
  TestTerminal from_start(width, 60, 1, 1);
  from_start.Feed(shown);
  if (columns != width && !shown.empty() && ShownWidth(shown) > 0) {
    FUZZ_CHECK(from_start.column() == columns + 1, "the last row ends where the terminal's does");
  }
}

void CheckUpperCase(const std::string& text) {
  const std::string upper = UpperCase(text);
  FUZZ_CHECK(UpperCase(upper) == upper, "upper-casing twice changes nothing more");
  FUZZ_CHECK(IsValidUtf8(text) == IsValidUtf8(upper), "upper-casing keeps UTF-8 valid");
  FUZZ_CHECK(upper.size() <= text.size() + text.size() / 2, "capitals take about the same room");
}

// A terminal of another set gets one character of its own, or "?", for each
// character of the composed text: none is left out or made several, so that
// a name never shows as another name.
void CheckCharset(const std::string& shown) {
  static TerminalCharset ascii("ANSI_X3.4-1968");
  static TerminalCharset latin1("ISO-8859-1");
  const std::string bytes = ascii.Encoded(shown);
  for (char c : bytes) FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80, "only ASCII to ASCII");
  FUZZ_CHECK(ascii.Encoded(ascii.Decoded(bytes)) == bytes, "what a terminal shows comes back");
  const std::string composed = Composed(shown);
  FUZZ_CHECK(IsValidUtf8(composed) && Composed(composed) == composed,
             "a shown text composes into valid UTF-8 once and for all");
  FUZZ_CHECK(bytes.size() == Characters(composed), "one ASCII byte a character");
  FUZZ_CHECK(latin1.Encoded(shown).size() == Characters(composed), "one Latin-1 byte a character");
  FUZZ_CHECK(Characters(latin1.AsShown(shown)) == Characters(composed),
             "a Latin-1 terminal shows each character as one");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FuzzedDataProvider input(data, size);
  const int width = input.ConsumeIntegralInRange(1, 90);
  const int row = input.ConsumeIntegralInRange(1, 12);
  const int column = input.ConsumeIntegralInRange(1, width);
  const std::string text = input.ConsumeRemainingBytesAsString();
  CheckShown(text);
  const std::string shown = Shown(text);
  CheckLayout(shown, width, row, column);
  CheckUpperCase(text);
  CheckCharset(shown);
  return 0;
}
