// A small program that drives the POSIX console for the terminal tests: each
// mode does a few console calls, and reports results as plain lines.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "platform/console/doubles/posix_console_pty_question.h"
#include "platform/console/posix_console.h"
#include "platform/shared/break_monitor.h"
#include "platform/shared/break_request.h"
#include "platform/shared/dos_error.h"

namespace {

std::string Hex(const std::string& text) {
  std::string hex;
  char digits[3];
  for (unsigned char c : text) {
    std::snprintf(digits, sizeof digits, "%02X", c);
    hex += digits;
  }
  return hex;
}

void Run(const std::string& mode, Console& console) {
  if (mode == "print") {
    console.PrintLine("Effacer été (Oui/Non/Tout) ?");
    console.PrintLine("l’œuvre 2024–2025 日本 😀 \x82\xFF\x1b[2J");
    console.PrintLine("fin");
    console.Flush();
  } else if (mode == "move") {
    console.PrintLine("abc");
    console.MoveCursor(console.CursorRow() - 1, 4);
    console.Write("d");
    try {
      console.MoveCursor(1, console.ScreenWidth() + 1);
    } catch (const DosError& error) {
      console.PrintLine("E" + std::to_string(error.number()));
    }
  } else if (mode == "prompt") {
    console.PrintLine(kHelperQuestion);
    console.MoveCursor(console.CursorRow() - 1, 80);
    std::string line = console.ReadLine(kHelperQuestion);
    console.PrintLine("LINE " + Hex(line));
  } else if (mode == "lines") {
    for (;;) {
      std::string line = console.ReadLine("");
      console.PrintLine("LINE " + Hex(line));
    }
  } else if (mode == "held") {
    // 6000 bytes of redirected output, then a stop before the run ends: what
    // the output holds by then was written while the run went on.
    for (int i = 0; i < 300; ++i) console.PrintLine(std::string(19, 'h'));
    std::raise(SIGSTOP);
  } else if (mode == "busy" || mode == "busy-then-line") {
    // Half a second of work with no line read; then, in the second mode, a
    // line read.
    console.PrintLine("BUSY");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    console.PrintLine("DONE");
    if (mode == "busy-then-line") console.PrintLine("LINE " + Hex(console.ReadLine("")));
  } else if (mode == "paths") {
    console.SetApartFromListedPaths();
    console.WriteListedPath("copie/a\x1b[2Jb\xff");
    console.WriteListedPath("copie/c");
    console.PrintLine("fin");
    console.Flush();
  } else if (mode == "key") {
    console.PrintLine("READY");
    console.WaitForKey();
    console.PrintLine("KEY");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  InstallBreakMonitor();
  int signal_number = 0;
  {
    std::unique_ptr<Console> console = MakePosixConsole();
    try {
      Run(argv[1], *console);
    } catch (const DosError& error) {
      std::fprintf(stderr, "ERROR %d\n", error.number());
      return 3;
    } catch (const BreakRequest& request) {
      signal_number = request.signal_number();
    }
  }
  if (signal_number != 0) DieBySignal(signal_number);
  return 0;
}
