// Which host names the program sees, and under which DOS name: a name is
// visible when it converts to code page 850, does not open with "." (a
// hidden file) and holds nothing that a DOS path would read otherwise.
#pragma once

#include <optional>
#include <string_view>

#include "platform/text.h"

// The DOS name of a visible host name (UTF-8); nothing for any other.
std::optional<Text> VisibleDosName(std::string_view host_name);

// Whether a DOS name can name a visible file.
bool IsVisibleDosName(std::string_view name);
