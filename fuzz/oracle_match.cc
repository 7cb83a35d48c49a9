#include "fuzz/oracle_match.h"

#include <unistr.h>

#include <vector>

#include "platform/files/dos_rules/case_fold.h"

namespace {

// The characters of a text, each as its bytes; a byte that does not start a
// well-formed character is a character of its own.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (size_t at = 0; at < text.size();) {
    ucs4_t code = 0;
    const int length =
        u8_mbtoucr(&code, reinterpret_cast<const uint8_t*>(text.data() + at), text.size() - at);
    const size_t taken = length > 0 ? static_cast<size_t>(length) : 1;
    characters.push_back(text.substr(at, taken));
    at += taken;
  }
  return characters;
}

}  // namespace

bool OracleMatchFolded(const std::string& pattern_text, const std::string& name_text) {
  const std::vector<std::string> pattern = Characters(pattern_text);
  const std::vector<std::string> name = Characters(name_text);
  // ok[i][j]: the first i pattern characters match the first j name characters.
  const size_t rows = pattern.size() + 1;
  const size_t columns = name.size() + 1;
  std::vector<char> ok(rows * columns, 0);
  auto at = [&](size_t i, size_t j) -> char& { return ok[i * columns + j]; };
  at(0, 0) = 1;
  for (size_t i = 1; i < rows; ++i) {
    const std::string& p = pattern[i - 1];
    for (size_t j = 0; j < columns; ++j) {
      if (p == "*") {
        at(i, j) = at(i - 1, j) || (j > 0 && at(i, j - 1));
      } else if (j > 0) {
        at(i, j) = at(i - 1, j - 1) && (p == "?" || p == name[j - 1]);
      }
    }
  }
  return at(rows - 1, columns - 1) != 0;
}

bool OracleMatchComponent(const std::string& pattern, const std::string& name) {
  const std::string p = FoldCase(pattern);
  const std::string n = FoldCase(name);
  if (OracleMatchFolded(p, n)) return true;
  const bool dotless = n.find('.') == std::string::npos;
  if (dotless && p.size() >= 2 && p.substr(p.size() - 2) == ".*") {
    return OracleMatchFolded(p.substr(0, p.size() - 2), n);
  }
  return false;
}
