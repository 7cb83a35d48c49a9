#include "cmdline/parse_command_line.h"

#include <algorithm>

#include "platform/shared/dos_error.h"

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

bool IsWord(const std::string& argument) {
  for (char c : argument) {
    if (!IsSeparator(c)) return true;
  }
  return false;
}

Text UpperCaseAscii(Text word) {
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return word;
}

}  // namespace

void ParseCommandLine(RunState& state, const std::vector<std::string>& arguments) {
  const size_t slots = std::min(arguments.size(), state.Params.size());
  for (size_t slot = 0; slot < slots; ++slot) {
    const std::string& argument = arguments[slot];
    if (!IsWord(argument)) continue;
    state.TypedParams[slot] = argument;
    state.Params[slot] = UpperCaseAscii(argument);
  }
}
