// Texts as the program's logic handles them: byte strings in code page 850,
// compared byte for byte. The empty text is what a listing gives when it has
// nothing (more) to give.
#pragma once

#include <string>

using Text = std::string;
