// Turns the program's arguments into the host's options and the three
// parameter slots.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "state/host_options.h"
#include "state/run_state.h"

// What the arguments ask for besides the run itself.
enum class HostRequest {
  kNone,
  kHelp,     // --help, or -h as the first word: the usage screen and the host's options
  kVersion,  // --version: the banner line alone
};

// What the command line holds beside the slots.
struct CommandLine {
  HostOptions options;
  // The first of --help, -h and --version given.
  HostRequest request = HostRequest::kNone;
  // The first word that is refused as an unknown option, as typed: one that
  // opens with "--" and is no option of ours, or a word past the third that
  // opens with a dash of any kind; empty when there is none.
  Text unknown_option;
  // The arguments that are no options, empty ones included: none at all is a
  // help request, while an empty first one is a missing parameter.
  size_t word_count = 0;
};

// An argument that opens with "--" is an option wherever it stands and fills
// no slot; "--" alone ends the options, and every argument after it is a
// word. "-h" as the first word, before any "--", asks for help.
//
// The words fill the slots: word N fills slot N, whatever blanks it holds; a
// word that is empty or only blanks and tabs leaves its slot empty; words past
// the third are dropped, but one that opens with a dash of any kind ("-",
// U+2010 to U+2015, U+2212, U+FE58, U+FE63, U+FF0D), before or after "--",
// is an unknown option. TypedParams keeps each word's bytes as they are;
// Params holds the same bytes with a to z upper-cased. Any bytes are taken.
CommandLine ParseCommandLine(RunState& state, const std::vector<std::string>& arguments);
