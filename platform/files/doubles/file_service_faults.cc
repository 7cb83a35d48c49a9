/*
 * Turns a relative "nth call from now" into an absolute call number when the failure is planted;
 * Enter compares that number with its running counts and spends the entry it meets.
 */
#include "platform/files/doubles/file_service_faults.h"

#include <algorithm>

#include "platform/shared/dos_error.h"

void FileServiceFaults::FailCall(int64_t nth, int16_t number) {
  faults_.push_back({std::nullopt, total_ + nth, number});
}

void FileServiceFaults::FailCall(FileServiceCall call, int64_t nth, int16_t number) {
  faults_.push_back({call, CallCount(call) + nth, number});
}

void FileServiceFaults::ClearFailures() { faults_.clear(); }

int64_t FileServiceFaults::CallCount(FileServiceCall call) const {
  auto found = counts_.find(call);
  return found == counts_.end() ? 0 : found->second;
}

void FileServiceFaults::Enter(FileServiceCall call) {
  // Both counts rise before the search, so a failed call is counted too and an nth of 1 matches
  // the very next call.
  const int64_t total = ++total_;
  const int64_t count = ++counts_[call];
  auto due = std::find_if(faults_.begin(), faults_.end(), [&](const Fault& fault) {
    return fault.call ? *fault.call == call && fault.at == count : fault.at == total;
  });
  if (due == faults_.end()) return;
  // Copied first, since erase invalidates `due`.
  const int16_t number = due->number;
  faults_.erase(due);
  throw DosError(number);
}
