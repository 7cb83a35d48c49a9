#include "cmdline/parameter_checks.h"

#include "cmdline/run_end.h"
#include "cmdline/show_message.h"
#include "cmdline/usage_screen.h"

namespace {

bool IsHelpRequest(const RunState& state, size_t argument_count) {
  const Text& first = state.Params[0];
  const Text& typed = state.TypedParams[0];
  return argument_count == 0 || first == "/?" || first == "-?" || first == "?" ||
         typed == "--help" || typed == "-h";
}

[[noreturn]] void ShowVersion(Console& console) {
  console.PrintLine(BannerLine());
  console.Flush();
  throw RunEnd(kExitSuccess);
}

}  // namespace

void ShowExtensionMessage(Console& console) {
  ShowMessage(console, "Erreur: ne spécifiez pas d'extensions pour le 2e répertoire.");
}

void CheckParameters(RunState& state, Console& console, size_t argument_count) {
  if (state.TypedParams[0] == "--version") ShowVersion(console);
  if (IsHelpRequest(state, argument_count)) ShowMessage(console, "");
  state.RefPattern = state.Params[0];
  state.DelPattern = state.Params[1];
  if (state.RefPattern.empty() || state.DelPattern.empty()) {
    ShowMessage(console, "Erreur: Paramètre requis manquant.");
  }
  // A "." is refused only once it is known not to name a directory.
  if (state.DelPattern.find('*') != Text::npos) ShowExtensionMessage(console);
}
