// Upper-casing of code page 850 texts: the ASCII letters and the accented
// letters that have a capital in the code page; other bytes stay.
#pragma once

#include "platform/text.h"

Text UpperCase(const Text& text);
