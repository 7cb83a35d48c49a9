// Which host names the program sees: every name that does not open with "."
// (a hidden file), whatever characters or bytes it holds. A name is the
// host's bytes and is never read as a path: a "*" or "?" in it is no
// wildcard, a "\" no separator.
#pragma once

#include <string_view>

// Whether the host name is a visible name.
bool IsVisibleName(std::string_view name);
