#include "cmdline/parse_command_line.h"

#include <string_view>

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

bool IsBlank(const std::string& argument) {
  for (char c : argument) {
    if (!IsSeparator(c)) return false;
  }
  return true;
}

Text UpperCaseAscii(Text word) {
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return word;
}

void Request(CommandLine& command_line, HostRequest request) {
  if (command_line.request == HostRequest::kNone) command_line.request = request;
}

// Takes one option into `command_line`; an unknown one is kept, the first
// only, to be refused.
void TakeOption(CommandLine& command_line, const std::string& option) {
  if (option == "--same-content") {
    command_line.options.same_content = true;
  } else if (option == "--trash") {
    command_line.options.trash = true;
  } else if (option == "--help") {
    Request(command_line, HostRequest::kHelp);
  } else if (option == "--version") {
    Request(command_line, HostRequest::kVersion);
  } else if (command_line.unknown_option.empty()) {
    command_line.unknown_option = option;
  }
}

void FillSlot(RunState& state, size_t slot, const std::string& word) {
  if (slot >= state.Params.size() || IsBlank(word)) return;
  state.TypedParams[slot] = word;
  state.Params[slot] = UpperCaseAscii(word);
}

}  // namespace

CommandLine ParseCommandLine(RunState& state, const std::vector<std::string>& arguments) {
  CommandLine command_line;
  bool options_ended = false;
  for (const std::string& argument : arguments) {
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (!options_ended && std::string_view(argument).starts_with("--")) {
      TakeOption(command_line, argument);
    } else {
      if (!options_ended && command_line.word_count == 0 && argument == "-h") {
        Request(command_line, HostRequest::kHelp);
      }
      FillSlot(state, command_line.word_count++, argument);
    }
  }
  return command_line;
}
