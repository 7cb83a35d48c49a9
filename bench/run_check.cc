/*
 * Judges a finished run by the file names it left and by the text it printed. The two name checks
 * build a sorted list of what should be there and pass it, with the names found on disk, to
 * Difference, which words any mismatch. The output check splits the text into lines, then counts
 * or searches them, and returns at the first thing wrong.
 */
#include "bench/run_check.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include "bench/file_tree.h"

namespace {

// Both lists must be sorted alike, since set_symmetric_difference walks them in step. Found {a, c}
// against expected {a, b} gives `wrong` = {b, c}: 2 files, 2 expected, 2 names wrong, such as "b".
std::string Difference(const char* directory, const std::vector<std::string>& found,
                       const std::vector<std::string>& expected) {
  if (found == expected) return "";
  std::vector<std::string> wrong;
  std::set_symmetric_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                                std::back_inserter(wrong));
  return std::to_string(found.size()) + " files in " + directory + ", " +
         std::to_string(expected.size()) + " expected; " + std::to_string(wrong.size()) +
         " names wrongly there or gone, such as \"" + (wrong.empty() ? "" : wrong.front()) + "\"";
}

std::vector<std::string> ExpectedLeft(const BenchNames& names, bool deletes) {
  std::vector<std::string> left;
  const std::set<std::string> shared(names.shared.begin(), names.shared.end());
  for (const std::string& name : names.deletion) {
    // When nothing is deleted the set is not consulted and every name stays. Otherwise deletion
    // {a, b} with shared {b} leaves {a}.
    if (!deletes || !shared.contains(name)) left.push_back(name);
  }
  std::sort(left.begin(), left.end());
  return left;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

bool IsDeletedPath(const std::string& line) {
  return line.starts_with("DEL\\") || line.starts_with("DEL/");
}

size_t CountLines(const std::vector<std::string>& lines, bool (*wanted)(const std::string&)) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), wanted));
}

bool AnyLineHolds(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != line.npos; });
}

}  // namespace

std::string CheckNamesLeft(const std::string& root, const BenchNames& names, bool deletes) {
  return Difference("DEL", FileNames(root + "/DEL"), ExpectedLeft(names, deletes));
}

std::string CheckReferenceIntact(const std::string& root, const BenchNames& names) {
  std::vector<std::string> expected = names.reference;
  std::sort(expected.begin(), expected.end());
  return Difference("REF", FileNames(root + "/REF"), expected);
}

std::string CheckOutput(const std::string& output, size_t shared, bool deletes) {
  const std::vector<std::string> lines = Lines(output);
  // Tested before the two modes part, so an error line fails either kind of run, however right its
  // counts are.
  if (AnyLineHolds(lines, "ERREUR")) return "an error line in the output";
  if (deletes) {
    const size_t paths = CountLines(lines, IsDeletedPath);
    if (paths != shared) return std::to_string(paths) + " deleted paths printed";
    // The printed summary must agree with the paths counted above: for 3 shared names, some line
    // has to contain "3 fichier(s) effac".
    if (!AnyLineHolds(lines, std::to_string(shared) + " fichier(s) effac")) {
      return "no summary of " + std::to_string(shared) + " deleted files";
    }
    return "";
  }
  const size_t questions =
      CountLines(lines, [](const std::string& line) { return line.starts_with("Effacer DEL"); });
  if (questions != shared) return std::to_string(questions) + " questions asked";
  if (!AnyLineHolds(lines, "Ancun doublon")) return "no summary saying nothing was deleted";
  return "";
}
