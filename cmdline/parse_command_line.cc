#include "cmdline/parse_command_line.h"

#include <optional>
#include <string_view>

#include "platform/shared/utf8_char.h"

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

// Keeps `word` to be refused as an unknown option, when it is the first.
void RefuseWord(CommandLine& command_line, const std::string& word) {
  if (command_line.unknown_option.empty()) command_line.unknown_option = word;
}

// Takes one option into `command_line`; an unknown one is kept, the first
// only, to be refused.
void TakeOption(CommandLine& command_line, const std::string& option) {
  if (option == "--same-content") {
    command_line.options.same_content = true;
  } else if (option == "--trash") {
    command_line.options.trash = true;
  } else if (option == "--recursive") {
    command_line.options.recursive = true;
  } else if (option == "--null") {
    command_line.options.null_paths = true;
  } else if (option == "--help") {
    Request(command_line, HostRequest::kHelp);
  } else if (option == "--version") {
    Request(command_line, HostRequest::kVersion);
  } else {
    RefuseWord(command_line, option);
  }
}

// Whether `word` opens with a dash of any kind: the "-" itself, or one that
// autocorrection or another keyboard puts in its place (the hyphens and
// dashes U+2010 to U+2015, the minus sign, the small em dash, the small and
// the fullwidth hyphen-minus).
bool OpensWithDash(const std::string& word) {
  if (word.empty()) return false;
  const std::optional<char32_t> first = FirstUtf8Char(word).code;
  if (!first) return false;
  const char32_t c = *first;
  return c == U'-' || (c >= U'\u2010' && c <= U'\u2015') || c == U'\u2212' || c == U'\uFE58' ||
         c == U'\uFE63' || c == U'\uFF0D';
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
      // A word past the third is dropped, unless it looks like an option
      // (a mistyped --trash): that one is refused, on either side of "--".
      if (command_line.word_count >= state.Params.size() && OpensWithDash(argument)) {
        RefuseWord(command_line, argument);
      }
      FillSlot(state, command_line.word_count++, argument);
    }
  }
  return command_line;
}
