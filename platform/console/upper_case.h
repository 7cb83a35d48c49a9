// Upper-casing of UTF-8 texts with the repertoire of the old code page: the
// ASCII letters, the accented letters that had a capital there (each becomes
// its Unicode capital), ÿ becomes Y, ª A and º O; every other character, and
// every byte that is not part of valid UTF-8, stays.
#pragma once

#include "platform/shared/text.h"

Text UpperCase(const Text& text);
