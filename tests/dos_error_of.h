// For tests: the DOS error number that a call fails with, so that a case can
// expect a number (0 when the call throws no DosError).
#pragma once

#include <utility>

#include "platform/shared/dos_error.h"

template <class F>
int DosErrorOf(F&& call) {
  try {
    std::forward<F>(call)();
  } catch (const DosError& error) {
    return error.number();
  }
  return 0;
}
