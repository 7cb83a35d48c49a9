// The text of a whole number as the program prints it: a blank for zero and
// positive numbers or a minus sign, then the digits.
#pragma once

#include <cstdint>

#include "platform/shared/text.h"

Text NumberText(int64_t n);
