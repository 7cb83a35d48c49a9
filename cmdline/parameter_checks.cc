#include "cmdline/parameter_checks.h"

#include "cmdline/show_message.h"

namespace {

bool IsHelpRequest(const Text& first) {
  return first.empty() || first == "/?" || first == "-?" || first == "?";
}

}  // namespace

void CheckParameters(RunState& state, Console& console) {
  if (IsHelpRequest(state.Params[0])) ShowMessage(console, "");
  state.RefPattern = state.Params[0];
  state.DelPattern = state.Params[1];
  if (state.RefPattern.empty() || state.DelPattern.empty()) {
    ShowMessage(console, "Erreur: Param\x8Atre requis manquant.");
  }
  if (state.DelPattern.find_first_of(".*") != Text::npos) {
    ShowMessage(console,
                "Erreur: ne sp\x82" "cifiez pas d'extensions pour le 2e r\x82pertoire.");
  }
}
