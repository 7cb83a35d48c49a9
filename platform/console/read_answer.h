// The answer to a question: the first character of the first item of a
// typed line, read from the console behind the question (Console::Ask, in
// console.cc, puts the question and reads its answer).
#pragma once

#include <optional>

#include "platform/console/console.h"

// The line is read in its canonical composition (NFC): a letter followed by
// combining marks is the one character they compose, as when it was typed
// precomposed. Blanks and tabs before the item are skipped. An item that opens with a
// double quote runs to the next double quote or the line end, any other to
// the first comma or the line end. When anything but blanks or tabs follows
// the item, "Recommencer depuis le début" is written and a new line is read.
// Gives the item's first character (a UTF-8 character with the combining
// marks that stay after the composition, or a byte that is not part of
// UTF-8), or a blank when the item is empty.
// `question` is what the answer is typed behind (Console::ReadLine).
Text ReadAnswer(Console& console, const Text& question);

// The same judgement on one line: the answer, or nothing when the line must
// be typed again.
std::optional<Text> AnswerOfLine(const Text& line);
