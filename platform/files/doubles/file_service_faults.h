// Counting of file service calls, and failures planted in chosen calls: the
// call fails with a DOS error number before it does anything.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

enum class FileServiceCall {
  kHoldDirectory,
  kListFirst,
  kListNext,
  kStateOf,  // StatusOf, and StateOf through it
  kRemoveFile,
  kLockDirectory,
  kOpenForReading,
  kReadFile,  // each Read of a file that OpenForReading opened
  kOpenTrash,
  kMoveToTrash,
  kOpenSubdirectory,
  kOpenParent,
  kLockSubdirectory,
};

class FileServiceFaults {
 public:
  // Makes the `nth` call from now (1: the next one), of any service, fail
  // with DosError `number`.
  void FailCall(int64_t nth, int16_t number);
  // The same, counting only the calls of `call`.
  void FailCall(FileServiceCall call, int64_t nth, int16_t number);
  // Drops the failures not yet met.
  void ClearFailures();

  // Counts a call of `call`; throws the DosError planted for it.
  void Enter(FileServiceCall call);

  // Calls made so far, of every service or of one.
  int64_t CallCount() const { return total_; }
  int64_t CallCount(FileServiceCall call) const;

 private:
  struct Fault {
    std::optional<FileServiceCall> call;  // nothing: counted over every service
    int64_t at;
    int16_t number;
  };

  int64_t total_ = 0;
  std::map<FileServiceCall, int64_t> counts_;
  std::vector<Fault> faults_;
};
