// The catalogue of French error texts.
#pragma once

#include <cstdint>

#include "platform/shared/text.h"

// 0 gives the empty text; a negative number is itself a failure (DosError
// kIllegalFunctionCall); a number without a text of its own gives "Erreur non
// imprimable".
Text ErrorText(int16_t number);
