/*
 * Tests the parsed command line in a fixed order, and the first check that applies ends the run.
 * The requested version and help lines end it with success by throwing RunEnd, while the other
 * cases go through ShowMessage. A normal return means that both directory parameters are filled.
 */
#include "cmdline/parameter_checks.h"

#include <vector>

#include "cmdline/show_message.h"
#include "cmdline/usage_screen.h"
#include "platform/shared/translation.h"
#include "state/run_end.h"

namespace {

// Blank words are counted but fill no slot, so a lone blank argument is a missing parameter, not a
// help request.
bool IsHelpRequest(const RunState& state, const CommandLine& command_line) {
  const Text& first = state.Params[0];
  return command_line.word_count == 0 || first == "/?" || first == "-?" || first == "?";
}

[[noreturn]] void ShowLines(Console& console, const std::vector<Text>& lines) {
  for (const Text& line : lines) console.PrintLine(line);
  console.Flush();
  throw RunEnd(kExitSuccess);
}

[[noreturn]] void ShowHostHelp(Console& console) {
  std::vector<Text> lines = UsageScreen();
  // Both calls must give the same container, as their iterators form one range.
  lines.insert(lines.end(), HostOptionLines().begin(), HostOptionLines().end());
  ShowLines(console, lines);
}

}  // namespace

void CheckParameters(RunState& state, Console& console, const CommandLine& command_line) {
  // A mistyped option never lets the run go on without it.
  if (!command_line.unknown_option.empty()) {
    ShowMessage(console, Filled(Tr("Erreur: option inconnue %s (voir dupezap --help)."),
                                {command_line.unknown_option}));
  }
  if (command_line.request == HostRequest::kVersion) ShowLines(console, {BannerLine()});
  if (command_line.request == HostRequest::kHelp) ShowHostHelp(console);
  // This follows the option requests because "--version" alone also leaves the word count at zero,
  // and precedes the next check because "/?" alone leaves the second slot empty.
  if (IsHelpRequest(state, command_line)) ShowMessage(console, "");
  if (state.Params[0].empty() || state.Params[1].empty()) {
    ShowMessage(console, Tr("Erreur: Paramètre requis manquant."));
  }
  // Paths for another program to read leave no room for questions.
  if (command_line.options.null_paths && !DeletesWithoutAsking(state) && !ListsOnly(state)) {
    ShowMessage(console, Tr("Erreur: --null ne va qu'avec /Y ou /L (voir dupezap --help)."));
  }
}
