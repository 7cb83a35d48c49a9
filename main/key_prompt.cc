#include "main/key_prompt.h"

#include <chrono>
#include <thread>

#include "platform/shared/break_request.h"
#include "platform/shared/translation.h"

namespace {

// A request to stop that ends the wait leaves the prompt's line ended all
// the same, as a key would.
void EndPromptLine(Console& console) noexcept {
  try {
    console.PrintLine("");
  } catch (...) {
    // The run is ending on the request already.
  }
}

}  // namespace

int ShowKeyPrompt(Console& console) noexcept {
  try {
    if (console.InputRedirected() || console.OutputRedirected()) return 0;
    console.PrintLine("");
    console.Write(Tr("Appuyez sur une touche pour retourner au système"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    console.WaitForKey();
    console.PrintLine("");
  } catch (const BreakRequest& request) {
    if (request.asks_to_stop()) {
      EndPromptLine(console);
      return request.signal_number();
    }
  } catch (...) {
    // The run is ending already; a console that fails here has nothing left
    // to tell.
  }
  return 0;
}
