// A failure that an operation reports, carrying its DOS error number. It is
// thrown where the failure happens and caught in one place, the fatal-error
// path of the run.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/shared/source_location.h"
#include "platform/shared/text.h"

// The error numbers of the program's failures, named once: the fatal line's
// texts (main/error_text.cc) are looked up by these names, one for each.
//
// Three are raised by nothing on this host: kOverflow (the counts of a run
// are 64-bit), kDeviceTimeout and kOutOfPaper (no printer or serial line is
// written but as the console, whose failures are kDeviceFault and
// kDeviceIoError). They keep their numbers and texts because the fatal line
// gives the text of whatever number a failure carries, the test doubles can
// fail any call with any number, and the device failures are one table that
// is kept whole.
enum DosErrorNumber : int16_t {
  kIllegalFunctionCall = 5,
  kOverflow = 6,  // raised by nothing, see above
  kOutOfStringSpace = 14,
  kDeviceTimeout = 24,  // raised by nothing, see above
  kDeviceFault = 25,
  kOutOfPaper = 27,  // raised by nothing, see above
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kTrashFailure = 74,  // the program's own: a file could not be moved into a trash
  kPathFileAccessError = 75,
};

class DosError : public std::exception {
 public:
  explicit DosError(int16_t number, SourceLocation where = SourceLocation::current())
      : number_(number), where_(where) {}
  // With a detail that the fatal line shows after the error's text: what
  // failed and where, in French.
  DosError(int16_t number, Text detail, SourceLocation where = SourceLocation::current())
      : number_(number), detail_(std::move(detail)), where_(where) {}

  int16_t number() const { return number_; }
  // Empty for most failures.
  const Text& detail() const { return detail_; }
  // Where the failing step stands in the code; the last-resort report shows it.
  const SourceLocation& where() const { return where_; }
  const char* what() const noexcept override { return "DOS error"; }

 private:
  int16_t number_;
  Text detail_;
  SourceLocation where_;
};
