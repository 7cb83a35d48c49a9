/*
 * Checks that the fault layer passes calls on to the file system under it, counts them, and turns
 * a planted failure into a DosError before the call gets through. Scenario is a fixed run of seven
 * service calls over the tree that MakeTree builds; one test counts them and another fails them
 * one by one. Where a MemoryFileSystem is wrapped, its own fault layer keeps a second count, which
 * shows how many calls got through.
 */
#include "platform/files/doubles/fault_injecting_file_system.h"

#include <gtest/gtest.h>

#include "platform/files/doubles/memory_file_system.h"
#include "tests/dos_error_of.h"

namespace {

// Holds and locks C:\D, lists it, removes its first file and checks that it
// is gone.
void Scenario(FileSystem& files) {
  const std::shared_ptr<HeldDirectory> directory = files.HoldDirectory("C:\\D\\*.*");
  files.LockDirectory(*directory, DirectoryLock::kExclusive);
  const Text first = files.ListFirst(directory, "*.*");
  files.ListNext();
  files.RemoveFile(*directory, first);
  // StateOf reaches the fault layer through StatusOf, so it is call 6 of the seven and counts as
  // kStateOf.
  files.StateOf(*directory, first);
  files.ListFirst(directory, first);
}

void MakeTree(MemoryFileSystem& files) {
  files.MakeFile("/D/A.TXT");
  files.MakeFile("/D/B.TXT");
}

TEST(FaultInjectingFileSystemTest, PassesCallsOnAndCountsThem) {
  MemoryFileSystem inner;
  MakeTree(inner);
  // MemoryFileSystem is itself a FaultInjectingFileSystem, so passing `inner` directly would
  // select the deleted copy constructor; a plain FileSystem& selects the one that wraps.
  FileSystem& wrapped = inner;
  FaultInjectingFileSystem files(wrapped);
  Scenario(files);
  EXPECT_FALSE(inner.Exists("/D/A.TXT"));
  EXPECT_EQ(files.CallCount(), 7);
  EXPECT_EQ(files.CallCount(FileServiceCall::kHoldDirectory), 1);
  EXPECT_EQ(files.CallCount(FileServiceCall::kLockDirectory), 1);
  EXPECT_EQ(files.CallCount(FileServiceCall::kListFirst), 2);
  EXPECT_EQ(files.CallCount(FileServiceCall::kListNext), 1);
  EXPECT_EQ(files.CallCount(FileServiceCall::kRemoveFile), 1);
  EXPECT_EQ(files.CallCount(FileServiceCall::kStateOf), 1);
}

TEST(FaultInjectingFileSystemTest, FailsEachCallOfAScenarioInTurn) {
  for (int64_t k = 1; k <= 7; ++k) {
    MemoryFileSystem tree;
    MakeTree(tree);
    FileSystem& wrapped = tree;
    FaultInjectingFileSystem files(wrapped);
    files.FailCall(k, kDiskNotReady);
    EXPECT_EQ(DosErrorOf([&] { Scenario(files); }), kDiskNotReady) << k;
    EXPECT_EQ(files.CallCount(), k);
    EXPECT_EQ(tree.CallCount(), k - 1) << "the failed call never reached the file system";
    // The removal is call 5: failing calls 1 to 5 leaves A.TXT in place, while with k at 6 or 7 it
    // is gone already.
    EXPECT_EQ(tree.Exists("/D/A.TXT"), k <= 5) << k;
  }
}

// A listing object's first name is counted and failed as a ListFirst, each
// later one as a ListNext.
TEST(FaultInjectingFileSystemTest, CountsAndFailsTheNamesOfAListingObject) {
  MemoryFileSystem files;
  MakeTree(files);
  const std::shared_ptr<HeldDirectory> directory = files.HoldDirectory("C:\\D\\*.*");
  const std::unique_ptr<Listing> listing = files.List(directory, "*.*");
  EXPECT_EQ(files.CallCount(), 1) << "making it calls nothing";
  // No ListNext has been counted yet, so this plants the failure at ListNext 2, which is the third
  // Next.
  files.FailCall(FileServiceCall::kListNext, 2, kDiskNotReady);
  EXPECT_EQ(listing->Next(), "A.TXT");
  EXPECT_EQ(listing->Next(), "B.TXT");
  EXPECT_EQ(DosErrorOf([&] { listing->Next(); }), kDiskNotReady);
  EXPECT_EQ(files.CallCount(FileServiceCall::kListFirst), 1);
  EXPECT_EQ(files.CallCount(FileServiceCall::kListNext), 2);
  files.FailCall(FileServiceCall::kListFirst, 1, kDiskNotReady);
  EXPECT_EQ(DosErrorOf([&] { files.List(directory, "*.*")->Next(); }), kDiskNotReady);
  EXPECT_EQ(files.CallCount(FileServiceCall::kListFirst), 2);
}

TEST(FaultInjectingFileSystemTest, FailsTheNthCallOfOneService) {
  MemoryFileSystem inner;
  MakeTree(inner);
  FileSystem& wrapped = inner;
  FaultInjectingFileSystem files(wrapped);
  files.FailCall(FileServiceCall::kListFirst, 2, kPermissionDenied);
  const std::shared_ptr<HeldDirectory> directory = files.HoldDirectory("C:\\D\\*.*");
  EXPECT_EQ(files.ListFirst(directory, "*.*"), "A.TXT");
  EXPECT_EQ(files.ListNext(), "B.TXT");
  EXPECT_THROW(files.ListFirst(directory, "*.*"), DosError);
  // The hold, two ListFirst calls and one ListNext make four, so this would fail call 5, the
  // ListFirst below, were it not cleared.
  files.FailCall(1, kDeviceIoError);
  files.ClearFailures();
  EXPECT_EQ(files.ListFirst(directory, "*.*"), "A.TXT");
}

}  // namespace
