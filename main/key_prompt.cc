#include "main/key_prompt.h"

#include <chrono>
#include <thread>

#include "platform/shared/break_request.h"

int ShowKeyPrompt(Console& console) noexcept {
  try {
    if (console.InputRedirected() || console.OutputRedirected()) return 0;
    console.PrintLine("");
    console.Write("Appuyez sur une touche pour retourner au système");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    console.WaitForKey();
    console.PrintLine("");
  } catch (const BreakRequest& request) {
    if (request.asks_to_stop()) return request.signal_number();
  } catch (...) {
    // The run is ending already; a console that fails here has nothing left
    // to tell.
  }
  return 0;
}
