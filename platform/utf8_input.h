// Typed or redirected input arrives in UTF-8; the program's logic reads code
// page 850. These turn input bytes into code page 850 characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/text.h"

// The length of the UTF-8 character that `lead` opens: 1 for ASCII, 2 to 4
// for a multi-byte lead, 0 for a byte that opens no character (a
// continuation byte, or a lead that UTF-8 never uses).
std::size_t Utf8LengthFromLead(unsigned char lead);

// The code page 850 byte of one well-formed UTF-8 character; nothing when the
// bytes are no such character or the code page lacks it.
std::optional<char> Cp850OfUtf8Char(std::string_view utf8);

// A redirected input line in code page 850: each UTF-8 character becomes its
// code page 850 byte, or '?' when the code page lacks it; a byte that is not
// part of a well-formed UTF-8 character is kept as it is (the input then
// already was in code page 850, as answer files of old are).
Text DecodeInputLine(std::string_view bytes);
