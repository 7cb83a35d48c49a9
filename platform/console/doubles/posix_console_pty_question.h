// The question that the terminal tests' helper program asks before it reads
// a line: 79 columns, so that the answer begins in the last column of an
// 80-column screen and wraps at its second character.
#pragma once

#include <string>

inline const std::string kHelperQuestion = std::string(77, 'q') + " ?";
