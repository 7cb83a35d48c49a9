// Canonical composition (Unicode's NFC) of texts that may hold bytes that
// are no UTF-8: "e" followed by a combining acute accent becomes the one
// character "é", as a name written decomposed (the way macOS writes names)
// and its precomposed twin are the same text to a reader.
#pragma once

#include <string>
#include <string_view>

// `text` in NFC. Each byte that is not part of valid UTF-8 stays as it
// stands, and nothing composes across it.
std::string Composed(std::string_view text);
