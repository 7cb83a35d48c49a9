// Texts as a screen shows them: every byte that is not part of valid UTF-8,
// every control character, the bidirectional embeddings, overrides and
// isolates (U+202A to U+202E, U+2066 to U+2069) and the line and paragraph
// separators (U+2028, U+2029) stand as U+FFFD (so that a name from disk,
// whatever it holds, stays on its one line and in its own order), and the
// columns that each character takes (wide CJK and emoji two, combining marks
// none).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The replacement character U+FFFD in UTF-8.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Appends `text` to `out` as it is shown. Plain printable ASCII is copied as
// it stands, in runs; line feeds are control characters like the others.
void AppendShown(std::string& out, std::string_view text);
std::string Shown(std::string_view text);

// The same for a text of the program's own whose line feeds are line ends.
void AppendShownLines(std::string& out, std::string_view text);

// Whether `text` is shown exactly as it stands.
bool IsShownAsItStands(std::string_view text);

// The length in bytes of the character at the start of `text` as text is
// cut into characters: a well-formed UTF-8 character, or a single byte that
// is not part of one. 0 for an empty text.
std::size_t CharacterLength(std::string_view text);

// The columns that one character of a shown text takes: 0, 1 or 2.
int CharacterWidth(std::string_view character);

// The columns of a shown text laid on one endless row.
int ShownWidth(std::string_view shown);

// The first `count` characters of `text` (all of it when it has fewer).
std::string_view FirstCharacters(std::string_view text, std::size_t count);
