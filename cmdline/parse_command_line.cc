#include "cmdline/parse_command_line.h"

#include <algorithm>
#include <iterator>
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

// Characters that show as nothing, or as a blank that the shell keeps in a
// word (pasted from a page, or typed with a key held): the no-break and
// other wide spaces, the zero-width ones, the joiners, the marks of
// direction, the soft hyphen and the byte order mark.
bool ShowsAsNothing(char32_t c) {
  return c == U'\u00A0' || c == U'\u00AD' || c == U'\u180E' || (c >= U'\u2000' && c <= U'\u200F') ||
         (c >= U'\u2028' && c <= U'\u202F') || (c >= U'\u205F' && c <= U'\u2064') ||
         c == U'\u3000' || c == U'\uFEFF';
}

// The dashes and minus signs that autocorrection, an input method or another
// keyboard puts in the place of "-": the hyphens and dashes U+2010 to U+2015,
// the longer and the vertical dashes, the double hyphens, the minus sign and
// its superscript, subscript, modifier and heavy forms, the small em dash,
// the small and the fullwidth hyphen-minus, the Armenian and Mongolian
// hyphens, and the long vowel marks that a Japanese input method types.
bool IsDash(char32_t c) {
  static constexpr char32_t kDashes[] = {
      U'-',      U'\u02D7', U'\u058A', U'\u1806', U'\u2043', U'\u207B', U'\u208B', U'\u2212',
      U'\u2796', U'\u2E17', U'\u2E1A', U'\u2E3A', U'\u2E3B', U'\u2E40', U'\u30A0', U'\u30FC',
      U'\uFE31', U'\uFE32', U'\uFE58', U'\uFE63', U'\uFF0D', U'\uFF70'};
  return (c >= U'\u2010' && c <= U'\u2015') || std::ranges::find(kDashes, c) != std::end(kDashes);
}

// Whether `word` opens with a dash of any kind, behind what shows as
// nothing. A byte that is no character ends the look.
bool OpensWithDash(std::string_view word) {
  while (!word.empty()) {
    const Utf8Char first = FirstUtf8Char(word);
    if (!first.code) return false;
    if (!ShowsAsNothing(*first.code)) return IsDash(*first.code);
    word.remove_prefix(first.length);
  }
  return false;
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
