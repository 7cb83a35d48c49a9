/*
 * Drives one fixed scenario of service calls through the wrapper over an in-memory tree, first to
 * see the calls passed on and counted, then to see failures planned by overall number or by
 * service arrive at the right call.
 */
#include "platform/fault_injecting_file_system.h"

#include <gtest/gtest.h>

#include "platform/dos_error_of.h"
#include "platform/memory_file_system.h"

namespace {

// Lists C:\D, deletes its first file and checks that it is gone.
void Scenario(FileSystem& files) {
  // The tests below rely on this order: six calls, ListFirst made twice, DeleteFiles third.
  const Text first = files.ListFirst("C:\\D\\*.*");
  files.ListNext();
  files.DeleteFiles("C:\\D\\" + first);
  files.ListsExactly("C:\\D\\" + first);
  files.ListFirst("C:\\D\\" + first);
  files.IdentifyDirectory("C:\\D\\*.*");
}

void MakeTree(MemoryFileSystem& files) {
  files.MakeFile("/D/A.TXT");
  files.MakeFile("/D/B.TXT");
}

TEST(FaultInjectingFileSystemTest, PassesCallsOnAndCountsThem) {
  MemoryFileSystem inner;
  MakeTree(inner);
  FileSystem& wrapped = inner;
  FaultInjectingFileSystem files(wrapped);
  Scenario(files);
  EXPECT_FALSE(inner.Exists("/D/A.TXT"));
  EXPECT_EQ(files.CallCount(), 6);
  EXPECT_EQ(files.CallCount(FileServiceCall::kListFirst), 2);
  EXPECT_EQ(files.CallCount(FileServiceCall::kListNext), 1);
  EXPECT_EQ(files.CallCount(FileServiceCall::kDeleteFiles), 1);
  EXPECT_EQ(files.CallCount(FileServiceCall::kListsExactly), 1);
  EXPECT_EQ(files.CallCount(FileServiceCall::kIdentifyDirectory), 1);
}

TEST(FaultInjectingFileSystemTest, FailsEachCallOfAScenarioInTurn) {
  for (int64_t k = 1; k <= 6; ++k) {
    MemoryFileSystem tree;
    MakeTree(tree);
    FileSystem& wrapped = tree;
    FaultInjectingFileSystem files(wrapped);
    files.FailCall(k, kDiskNotReady);
    EXPECT_EQ(DosErrorOf([&] { Scenario(files); }), kDiskNotReady) << k;
    EXPECT_EQ(files.CallCount(), k);
    EXPECT_EQ(tree.CallCount(), k - 1) << "the failed call never reached the file system";
    // Call 3 is the deletion: with k at 3 it fails and A.TXT stays, while with k at 4 the file is
    // already gone when ListsExactly fails.
    EXPECT_EQ(tree.Exists("/D/A.TXT"), k <= 3) << k;
  }
}

TEST(FaultInjectingFileSystemTest, FailsTheNthCallOfOneService) {
  MemoryFileSystem inner;
  MakeTree(inner);
  FileSystem& wrapped = inner;
  FaultInjectingFileSystem files(wrapped);
  // Counted per service: the second ListFirst is the third call in all, so the first listing gives
  // both its names undisturbed.
  files.FailCall(FileServiceCall::kListFirst, 2, kPermissionDenied);
  EXPECT_EQ(files.ListFirst("C:\\D\\*.*"), "A.TXT");
  EXPECT_EQ(files.ListNext(), "B.TXT");
  EXPECT_THROW(files.ListFirst("C:\\D\\*.*"), DosError);
  files.FailCall(1, kDeviceIoError);
  files.ClearFailures();
  EXPECT_EQ(files.ListFirst("C:\\D\\*.*"), "A.TXT");
}

}  // namespace
