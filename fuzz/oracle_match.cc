#include "fuzz/oracle_match.h"

#include <vector>

#include "platform/case_fold.h"

bool OracleMatchFolded(const std::string& pattern, const std::string& name) {
  // ok[i][j]: the first i pattern bytes match the first j name bytes.
  const size_t rows = pattern.size() + 1;
  const size_t columns = name.size() + 1;
  std::vector<char> ok(rows * columns, 0);
  auto at = [&](size_t i, size_t j) -> char& { return ok[i * columns + j]; };
  at(0, 0) = 1;
  for (size_t i = 1; i < rows; ++i) {
    const char p = pattern[i - 1];
    for (size_t j = 0; j < columns; ++j) {
      if (p == '*') {
        at(i, j) = at(i - 1, j) || (j > 0 && at(i, j - 1));
      } else if (j > 0) {
        at(i, j) = at(i - 1, j - 1) && (p == '?' || p == name[j - 1]);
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
