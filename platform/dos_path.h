// The parts of a DOS path or listing pattern (drive, whether it starts at
// the root, its directories, its last component) and the judgement whether
// it is well-formed. Only drive C: exists.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/text.h"

// The longest path, in UTF-8 bytes.
inline constexpr std::size_t kMaxPathBytes = 4095;

struct DosPath {
  // Starts at the root rather than at the current directory.
  bool absolute = false;
  // ".." steps that climb above the start of a relative path.
  int parent_steps = 0;
  // The directory part, with "." and ".." worked out.
  std::vector<Text> directories;
  // The last component; empty when the path ends in a separator or names a
  // directory ("." or ".." last).
  Text last;
  // The path ends in a separator: it stands for every file there.
  bool every_file = false;

  // The directory part in one text, the same for every spelling of it.
  Text DirectoryKey() const;
};

// Splits `text`. Throws DosError 68 for a drive other than C: and 64 for a
// malformed path: a control character, a double quote, "<", ">", "|", a ":"
// that is not the drive's, a ".." above the root, a component over 255 or a
// path over 4095 bytes in UTF-8.
DosPath ParseDosPath(const Text& text);

// Whether the byte makes a path malformed wherever it stands.
bool IsForbiddenPathByte(unsigned char byte);
