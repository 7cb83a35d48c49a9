// A FileSystem that passes every call on to another one, counts the calls
// and fails chosen ones with a DOS error number, so that a test can make a
// scenario fail at each of its file service calls in turn.
#pragma once

#include "platform/files/doubles/file_service_faults.h"
#include "platform/files/doubles/forwarding_file_system.h"

class FaultInjectingFileSystem : public ForwardingFileSystem {
 public:
  // `inner` must outlive this.
  explicit FaultInjectingFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

  // Makes the `nth` call from now (1: the next one) fail with DosError
  // `number` before it reaches the inner file system.
  void FailCall(int64_t nth, int16_t number) { faults_.FailCall(nth, number); }
  void FailCall(FileServiceCall call, int64_t nth, int16_t number) {
    faults_.FailCall(call, nth, number);
  }
  void ClearFailures() { faults_.ClearFailures(); }

  // Calls made so far, failed ones included.
  int64_t CallCount() const { return faults_.CallCount(); }
  int64_t CallCount(FileServiceCall call) const { return faults_.CallCount(call); }

  std::shared_ptr<HeldDirectory> HoldDirectory(const Text& pattern) override;
  Text ListFirst(const std::shared_ptr<HeldDirectory>& directory, const Text& pattern) override;
  Text ListNext() override;
  // The listing it gives counts its first Next as a ListFirst and each later
  // one as a ListNext, and fails the chosen ones.
  std::unique_ptr<Listing> List(const std::shared_ptr<HeldDirectory>& directory,
                                const Text& names) override;
  FileStatus StatusOf(HeldDirectory& directory, std::string_view name) override;
  bool RemoveFile(HeldDirectory& directory, std::string_view name) override;
  bool LockDirectory(HeldDirectory& directory, DirectoryLock lock) override;
  // The reader it gives counts its reads and fails the chosen ones.
  OpenedFile OpenForReading(HeldDirectory& directory, std::string_view name) override;
  OpenedSubdirectory OpenSubdirectory(HeldDirectory& parent, std::string_view name,
                                      bool same_mount) override;
  std::shared_ptr<HeldDirectory> OpenParent(HeldDirectory& child) override;
  LockOutcome LockSubdirectory(HeldDirectory& directory, DirectoryLock lock) override;
  // Its listing is counted and failed as List's.
  std::unique_ptr<Listing> ListWithSubdirectories(const std::shared_ptr<HeldDirectory>& directory,
                                                  const Text& names,
                                                  SubdirectorySink& subdirectories) override;
  std::shared_ptr<HeldTrash> OpenTrash(HeldDirectory& directory) override;
  void MoveToTrash(HeldTrash& trash, HeldDirectory& directory, std::string_view name) override;

 private:
  FileServiceFaults faults_;
};
