// Case-blind comparison of UTF-8 names by Unicode simple case folding: two
// names agree ignoring case exactly when their folded forms are equal. Only
// true case pairs agree (é and É, α and Α, ж and Ж); a character without a
// case partner (ª, º) agrees only with itself, and ÿ never with Y. Bytes that
// are not part of well-formed UTF-8 stay as they are.
#pragma once

#include <string_view>

#include "platform/shared/text.h"

// The form under which two names that differ only in letter case agree.
Text FoldCase(std::string_view name);
