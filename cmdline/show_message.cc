/*
 * Both branches print, then share one flush and one throw of RunEnd, so control never returns to
 * the caller.
 */
#include "cmdline/show_message.h"

#include "cmdline/usage_screen.h"
#include "state/run_end.h"

void ShowMessage(Console& console, const Text& message) {
  if (message.empty()) {
    for (const Text& line : UsageScreen()) console.PrintLine(line);
  } else {
    console.PrintLine(message);
  }
  console.Flush();
  throw RunEnd(message.empty() ? kExitSuccess : kExitUsage);
}
