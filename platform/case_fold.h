// Case-blind comparison of code page 850 names: both sides are upper-cased
// as UpperCase does and then compared byte for byte.
#pragma once

#include "platform/text.h"

// The form under which two names that differ only in letter case agree.
Text FoldCase(const Text& name);
