// The parts of a DOS path or listing pattern as the user typed it (drive,
// whether it starts at the root, its directories, its last component) and
// the judgement whether it is well-formed on this host. Only drive C:
// exists; "\" and "/" both separate components.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/shared/text.h"

// The longest path, in bytes.
inline constexpr std::size_t kMaxPathBytes = 4095;

struct DosPath {
  // Starts at the root rather than at the current directory.
  bool absolute = false;
  // The directory part, component by component, with "." left out. A ".."
  // stays: it stands for the parent of the directory that the components
  // before it reach on the host, which is not always the one they name
  // (after a link), so that only the host can work it out.
  std::vector<Text> directories;
  // The last component; empty when the path ends in a separator or names a
  // directory ("." or ".." last).
  Text last;
  // The path ends in a separator: it stands for every file there.
  bool every_file = false;
};

// Splits `text`. Throws DosError kDeviceUnavailable for a drive other than C:
// and kBadFileName for a path that cannot name anything on the host: a NUL
// byte, a component over 255 or a path over 4095 bytes. Any other byte is part
// of a name. A ".." above the root is found once the path is resolved.
DosPath ParseDosPath(const Text& text);

// The directory part of the path `text` (all of it but a last component that
// names files) as the host reads it from the working directory, ending in
// "/": the drive left out, each separator written "/", each of the
// directories that ParseDosPath gives written as `spelling` has it, in the
// same order, and "." as it stands; "./" when nothing is left. Any other
// byte stays as typed.
Text HostDirectoryPath(const Text& text, const std::vector<Text>& spelling);

// The names that a listing of the pattern `path` stands for in the directory
// its directory part names: its last component, "*" when it ends in a
// separator.
Text ListedNames(const DosPath& path);

// The same for a pattern's text, which ParseDosPath splits.
Text ListedNamesOf(const Text& pattern);
