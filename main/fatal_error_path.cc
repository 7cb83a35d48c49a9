#include "main/fatal_error_path.h"

#include <cstdio>
#include <string_view>

#include "main/error_text.h"
#include "main/key_prompt.h"
#include "platform/shared/break_request.h"
#include "platform/shared/translation.h"
#include "state/run_end.h"

namespace {

// Four hexadecimal digits for the source file, four for the line: the same
// failing step always gives the same location.
Text CodeLocation(const SourceLocation& where) {
  uint32_t segment = 0;
  for (char c : std::string_view(where.file_name())) {
    segment = (segment * 31 + static_cast<unsigned char>(c)) & 0xFFFF;
  }
  char location[10];
  std::snprintf(location, sizeof location, "%04X:%04X", static_cast<unsigned>(segment),
                static_cast<unsigned>(where.line() & 0xFFFF));
  return location;
}

// The report must not fail on a number without an entry, nor on a negative
// one, which ErrorText refuses.
Text ReportedText(int16_t number) {
  return number > 0 ? ErrorText(number) : Tr("Erreur non imprimable");
}

}  // namespace

Text LastResortText(const DosError& failure) {
  Text report = "\n";
  report += ReportedText(failure.number());
  report += Tr(" dans ");
  report += Tr("ligne ");
  report += Tr("Pas de numéro de ligne dans ");
  report += Tr("module ");
  report += "DUPEZAP ";
  report += Tr(" à l'adresse ");
  report += CodeLocation(failure.where());
  report += "\n";
  return report;
}

int LastResortReport(Console& console, const DosError& failure) {
  try {
    console.WriteLastResort(LastResortText(failure));
  } catch (...) {
    // Nothing is left to write with.
  }
  if (const int stop = ShowKeyPrompt(console)) throw BreakRequest(stop);
  return kExitLastResort;
}

int FatalErrorPath(Console& console, const DosError& failure) {
  try {
    Text line = Tr("ERREUR FATALE: ") + ErrorText(failure.number());
    if (!failure.detail().empty()) line += " " + failure.detail();
    console.PrintLine(line + ".");
    console.Flush();
    return kExitFailure;
  } catch (const DosError& second) {
    return LastResortReport(console, second);
  } catch (const std::bad_alloc&) {
    return LastResortReport(console, DosError(kOutOfStringSpace));
  }
}
