// Where every failure of the run lands: the fatal line, or, when the fatal
// line itself fails, the last-resort report.
#pragma once

#include "platform/console/console.h"
#include "platform/shared/dos_error.h"

// Prints "ERREUR FATALE: ", the error's text (and its detail, after a
// blank, when it has one) and "." and gives exit code 1.
// A failure while it does so gives the last-resort report (and the key
// prompt at an unredirected console) and exit code 255. A break request is
// let through.
int FatalErrorPath(Console& console, const DosError& failure);

// The last-resort report of `failure`, written however the console can.
// Gives exit code 255. A request to stop that ends its key prompt is thrown
// on as a BreakRequest.
int LastResortReport(Console& console, const DosError& failure);

// The report's text: a line end, the error's text, where it struck, a line end.
Text LastResortText(const DosError& failure);
