/*
 * Splits a DOS path into its parts and writes its directory part back in the host's form.
 * ParseDosPath strips the drive, checks the whole text and sorts the components into directories
 * and a last name. HostDirectoryPath parses the same text again and walks it in step with the
 * spellings it is given.
 */
#include "platform/files/dos_rules/dos_path.h"

#include <optional>
#include <string_view>

#include "platform/shared/dos_error.h"

namespace {

constexpr size_t kMaxComponentBytes = 255;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Removes a leading drive, which must be C:.
std::string_view StripDrive(std::string_view text) {
  // A colon after anything but an ASCII letter is part of a name, as in "1:\A".
  if (text.size() < 2 || text[1] != ':' || !IsAsciiLetter(text[0])) return text;
  if (text[0] != 'C' && text[0] != 'c') throw DosError(kDeviceUnavailable);
  return text.substr(2);
}

// A name on the host may hold any byte but NUL, which no system call would
// read past.
void CheckWellFormed(std::string_view whole) {
  if (whole.find('\0') != std::string_view::npos) throw DosError(kBadFileName);
  if (whole.size() > kMaxPathBytes) throw DosError(kBadFileName);
}

std::vector<std::string_view> SplitComponents(std::string_view rest) {
  std::vector<std::string_view> components;
  size_t start = 0;
  // Runs one past the end, so that the last component is closed too. Doubled separators leave
  // nothing between them and give no component.
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i < rest.size() && !IsSeparator(rest[i])) continue;
    if (i > start) components.push_back(rest.substr(start, i - start));
    start = i + 1;
  }
  return components;
}

// Adds one directory step to `path`: "." stays where it is.
void Step(DosPath& path, std::string_view component) {
  if (component != ".") path.directories.emplace_back(component);
}

}  // namespace

DosPath ParseDosPath(const Text& text) {
  const std::string_view rest = StripDrive(text);
  // Comes after the drive check, so another drive is reported first even when the path is
  // malformed too. The length includes the drive.
  CheckWellFormed(text);
  const auto components = SplitComponents(rest);
  DosPath path;
  path.absolute = !rest.empty() && IsSeparator(rest.front());
  path.every_file = !rest.empty() && IsSeparator(rest.back());
  for (size_t i = 0; i < components.size(); ++i) {
    const std::string_view component = components[i];
    if (component.size() > kMaxComponentBytes) throw DosError(kBadFileName);
    const bool last = i + 1 == components.size() && !path.every_file;
    // A final "." or ".." names a directory: "A\.." gives the directories A and ".." and an empty
    // last.
    if (last && component != "." && component != "..") {
      path.last = Text(component);
    } else {
      Step(path, component);
    }
  }
  return path;
}

Text HostDirectoryPath(const Text& text, const std::vector<Text>& spelling) {
  const DosPath path = ParseDosPath(text);
  std::string_view rest = StripDrive(text);
  // A last component that is not empty ends the text, so cutting its length leaves the directory
  // part.
  rest.remove_suffix(path.last.size());
  Text host;
  size_t next = 0;
  size_t start = 0;
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i < rest.size() && !IsSeparator(rest[i])) continue;
    const std::string_view component = rest.substr(start, i - start);
    // ParseDosPath leaves "." out, so it must not use up a spelling: "a\.\B\..\*.*" with a, b and
    // ".." becomes "a/./b/../".
    if (component == "." || next >= spelling.size()) {
      host += component;
    } else if (!component.empty()) {
      host += spelling[next++];
    }
    if (i < rest.size()) host += '/';
    start = i + 1;
  }
  if (host.empty()) return "./";
  if (host.back() != '/') host += '/';
  return host;
}

Text ListedNames(const DosPath& path) { return path.every_file ? Text("*") : path.last; }

Text ListedNamesOf(const Text& pattern) { return ListedNames(ParseDosPath(pattern)); }
