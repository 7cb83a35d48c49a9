// Conversion between code page 850 and UTF-8. The program's texts are UTF-8;
// the file services still use this to tell which names they show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text.h"

// The UTF-8 form of a code page 850 text. Every byte of the code page has a
// character, so this fails only when the converter itself cannot be had.
std::optional<std::string> Cp850ToUtf8(std::string_view cp850);

// The length in bytes of the UTF-8 form, without building it for ASCII.
std::optional<size_t> Utf8Size(std::string_view cp850);

// The code page 850 form of a UTF-8 text; nothing when the text is not valid
// UTF-8 or holds a character that the code page lacks.
std::optional<Text> Utf8ToCp850(std::string_view utf8);
