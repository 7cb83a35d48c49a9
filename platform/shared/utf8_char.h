// Stepping through UTF-8 texts one character at a time. A byte that does not
// begin a well-formed character (no overlong form, no surrogate, nothing past
// U+10FFFF) counts as a character of its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

struct Utf8Char {
  std::size_t length = 0;        // bytes taken, at least 1
  std::optional<char32_t> code;  // nothing for a byte that is no character
};

// The character at the start of `bytes`, which is not empty.
Utf8Char FirstUtf8Char(std::string_view bytes);
