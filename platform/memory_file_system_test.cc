/*
 * Exercises the in-memory file services through DOS paths: planted host errors and service
 * failures, call counts, deletions, entry types, a moving current directory and the path length
 * limit. Fixture tests start from two files in /D, while the table of host failures builds its own
 * tree for each case. A failure is planted just ahead of the calls that are to meet it, the
 * resulting DOS number is compared, and a look at the host tree or a new listing then shows what
 * was really left.
 */
#include "platform/memory_file_system.h"

#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

#include "platform/dos_error_of.h"

namespace {

// A directory C:\D holding A.TXT and B.TXT.
class MemoryFileSystemTest : public ::testing::Test {
 protected:
  MemoryFileSystemTest() {
    files_.MakeFile("/D/A.TXT");
    files_.MakeFile("/D/B.TXT");
  }

  MemoryFileSystem files_;
};

struct HostFailureCase {
  HostOperation operation;
  int error;
  FileServiceCall call;  // the service that meets the failure
  // The DOS error number expected; 0 when the call succeeds.
  int number;
};

// Makes `call` in C:\D: a listing of C:\D\*.*, whose first name goes to
// `first`, or the call on C:\D\A.TXT.
void CallInD(MemoryFileSystem& files, FileServiceCall call, Text& first) {
  using enum FileServiceCall;
  switch (call) {
    case kListFirst: first = files.ListFirst("C:\\D\\*.*"); return;
    case kDeleteFiles: files.DeleteFiles("C:\\D\\A.TXT"); return;
    case kListsExactly: files.ListsExactly("C:\\D\\A.TXT"); return;
    case kIdentifyDirectory: files.IdentifyDirectory("C:\\D\\*.*"); return;
    case kListNext: break;
  }
  // Only kListNext gets here, so a table row that names it fails instead of passing without a
  // call.
  ADD_FAILURE() << "no case calls ListNext";
}

TEST(MemoryFileSystemHostFailureTest, HostFailuresBecomeTheirDosNumbers) {
  using enum HostOperation;
  using enum FileServiceCall;
  // The same errno can give different numbers by service: EACCES is kPermissionDenied for a
  // listing but kPathFileAccessError for a deletion, and EINVAL on reading an entry is
  // kDeviceIoError while on a removal it is kFileNotFound.
  const HostFailureCase cases[] = {
      {kOpenDirectory, EIO, kListFirst, kDeviceIoError},
      {kOpenDirectory, ENOENT, kListFirst, 0},  // no such directory: an empty listing
      {kReadEntries, EACCES, kListFirst, kPermissionDenied},
      {kNextEntry, EIO, kListFirst, kDeviceIoError},
      {kNextEntry, ENOMEDIUM, kListFirst, kDiskNotReady},
      {kNextEntry, EMEDIUMTYPE, kListFirst, kDiskMediaError},
      {kNextEntry, ENXIO, kListFirst, kDeviceUnavailable},
      {kNextEntry, ENODEV, kListFirst, kDeviceUnavailable},
      {kNextEntry, EROFS, kListFirst, kPermissionDenied},
      {kNextEntry, EBUSY, kListFirst, kPermissionDenied},
      {kNextEntry, EINVAL, kListFirst, kDeviceIoError},
      {kIdentify, EIO, kListFirst, kDeviceIoError},
      // Checking a name and identifying a directory fail as a listing does.
      {kOpenDirectory, EACCES, kListsExactly, kPermissionDenied},
      {kStatEntry, EACCES, kListsExactly, kPermissionDenied},
      {kStatEntry, EINVAL, kListsExactly, kDeviceIoError},
      {kOpenDirectory, EACCES, kIdentifyDirectory, kPermissionDenied},
      {kIdentify, EACCES, kIdentifyDirectory, kPermissionDenied},
      {kOpenDirectory, EACCES, kDeleteFiles, kPathFileAccessError},
      {kStatEntry, EIO, kDeleteFiles, kDeviceIoError},
      {kStatEntry, ENOENT, kDeleteFiles, kFileNotFound},
      {kRemoveEntry, ENOENT, kDeleteFiles, kFileNotFound},
      {kRemoveEntry, EACCES, kDeleteFiles, kPathFileAccessError},
      {kRemoveEntry, EPERM, kDeleteFiles, kPathFileAccessError},
      {kRemoveEntry, EROFS, kDeleteFiles, kPermissionDenied},
      {kRemoveEntry, EBUSY, kDeleteFiles, kPermissionDenied},
      {kRemoveEntry, ETXTBSY, kDeleteFiles, kPermissionDenied},
      {kRemoveEntry, EIO, kDeleteFiles, kDeviceIoError},
      {kRemoveEntry, ENOMEDIUM, kDeleteFiles, kDiskNotReady},
      {kRemoveEntry, EMEDIUMTYPE, kDeleteFiles, kDiskMediaError},
      {kRemoveEntry, ENXIO, kDeleteFiles, kDeviceUnavailable},
      {kRemoveEntry, ENODEV, kDeleteFiles, kDeviceUnavailable},
      {kRemoveEntry, EINVAL, kDeleteFiles, kFileNotFound},
  };
  for (const auto& c : cases) {
    // A new file system for each case keeps a planted failure that was not met from reaching the
    // next one.
    MemoryFileSystem files;
    files.MakeFile("/D/A.TXT");
    files.FailHostOperation(c.operation, 1, c.error);
    Text first;
    EXPECT_EQ(DosErrorOf([&] { CallInD(files, c.call, first); }), c.number) << c.error;
    // A throw leaves `first` unassigned and so empty; in the row that expects 0, ListFirst itself
    // returns the empty name.
    EXPECT_EQ(first, "") << c.error;
    EXPECT_TRUE(files.Exists("/D/A.TXT")) << c.error;
  }
}

TEST_F(MemoryFileSystemTest, AFailureInTheMiddleOfAListingEndsIt) {
  ASSERT_FALSE(files_.ListFirst("C:\\D\\*.*").empty());
  // Planted only once the first name is out, so that ListNext meets the failure and not ListFirst.
  files_.FailHostOperation(HostOperation::kNextEntry, 1, EIO);
  EXPECT_EQ(DosErrorOf([&] { files_.ListNext(); }), kDeviceIoError);
  // The listing is over after the failure: asking again is refused as an illegal call, not retried
  // at the next entry.
  EXPECT_EQ(DosErrorOf([&] { files_.ListNext(); }), kIllegalFunctionCall);
}

TEST_F(MemoryFileSystemTest, ServiceCallsFailWithAnyDosNumberAndDoNothing) {
  const int16_t numbers[] = {5, 6, 14, 24, 25, 27, 53, 57, 62, 64, 68, 70, 71, 72, 75};
  const std::function<void()> calls[] = {
      [&] { files_.ListFirst("C:\\D\\*.*"); },
      [&] { files_.ListNext(); },
      [&] { files_.DeleteFiles("C:\\D\\A.TXT"); },
      [&] { files_.ListsExactly("C:\\D\\A.TXT"); },
      [&] { files_.IdentifyDirectory("C:\\D\\*.*"); },
  };
  for (int16_t number : numbers) {
    for (const auto& call : calls) {
      // Planted again for each call, as it counts from now and fails only that one. No listing has
      // been started, yet ListNext must give the planted number, because the failure comes before
      // the service does anything.
      files_.FailCall(1, number);
      EXPECT_EQ(DosErrorOf(call), number);
    }
  }
  EXPECT_TRUE(files_.Exists("/D/A.TXT"));
  // With no planted failure left over, the same services work again.
  EXPECT_EQ(files_.ListFirst("C:\\D\\A.TXT"), "A.TXT");
}

TEST_F(MemoryFileSystemTest, PlantedFailuresCountEveryServiceOrOne) {
  // Both counts run at once. The calls are ListFirst (1), DeleteFiles (2, first deletion),
  // ListNext (3, fails by the overall count), DeleteFiles (4, second deletion, fails by its own
  // count) and DeleteFiles (5, succeeds).
  files_.FailCall(3, kDeviceIoError);
  files_.FailCall(FileServiceCall::kDeleteFiles, 2, kDiskNotReady);
  EXPECT_EQ(files_.ListFirst("C:\\D\\*.*"), "A.TXT");
  files_.DeleteFiles("C:\\D\\A.TXT");
  EXPECT_EQ(DosErrorOf([&] { files_.ListNext(); }), kDeviceIoError);
  EXPECT_EQ(DosErrorOf([&] { files_.DeleteFiles("C:\\D\\B.TXT"); }), kDiskNotReady);
  EXPECT_TRUE(files_.Exists("/D/B.TXT"));
  files_.DeleteFiles("C:\\D\\B.TXT");
  // Failed calls count too: five in all, three of them deletions.
  EXPECT_EQ(files_.CallCount(), 5);
  EXPECT_EQ(files_.CallCount(FileServiceCall::kDeleteFiles), 3);
  EXPECT_EQ(files_.CallCount(FileServiceCall::kListFirst), 1);
}

TEST_F(MemoryFileSystemTest, ADeletionCanLeaveItsFileListed) {
  files_.KeepWhenDeleted("/D/A.TXT");
  files_.DeleteFiles("C:\\D\\A.TXT");
  EXPECT_EQ(files_.ListFirst("C:\\D\\A.TXT"), "A.TXT");
  EXPECT_TRUE(files_.Exists("/D/A.TXT"));
  // Only the file named above is kept; a deletion of its neighbour takes effect.
  files_.DeleteFiles("C:\\D\\B.TXT");
  EXPECT_EQ(files_.ListFirst("C:\\D\\B.TXT"), "");
}

TEST_F(MemoryFileSystemTest, EntriesWithoutTypesAreAskedFor) {
  files_.SetEntriesTyped(false);
  files_.MakeDirectory("/D/SUB");
  files_.MakeSymlink("/D/LINK", "A.TXT");
  files_.MakeSpecialFile("/D/FIFO");
  // LINK points to a regular file and is still left out, so the type that counts is the link's
  // own, not its target's.
  EXPECT_EQ(files_.ListFirst("C:\\D\\*.*"), "A.TXT");
  EXPECT_EQ(files_.ListNext(), "B.TXT");
  EXPECT_EQ(files_.ListNext(), "");
  // One status query at least for each of the five entries: A.TXT, B.TXT, SUB, LINK and FIFO.
  EXPECT_GE(files_.HostOperationCount(HostOperation::kStatEntry), 5);
}

// A deletion and its check cost the same in a directory of any size: the
// directory is resolved once and never read.
TEST_F(MemoryFileSystemTest, DeletionsAndTheirChecksDoNotReadTheDirectory) {
  for (int i = 0; i < 50; ++i) files_.MakeFile("/D/F" + std::to_string(i));
  // The first deletion and check may open the directory, so the counts are taken after them; the
  // 49 pairs that follow must add nothing.
  files_.DeleteFiles("C:\\D\\F0");
  EXPECT_FALSE(files_.ListsExactly("C:\\D\\F0"));
  const int64_t opened = files_.HostOperationCount(HostOperation::kOpenDirectory);
  const int64_t read = files_.HostOperationCount(HostOperation::kNextEntry);
  for (int i = 1; i < 50; ++i) {
    const Text path = "C:\\D\\F" + std::to_string(i);
    files_.DeleteFiles(path);
    EXPECT_FALSE(files_.ListsExactly(path));
  }
  EXPECT_EQ(files_.HostOperationCount(HostOperation::kOpenDirectory), opened);
  EXPECT_EQ(files_.HostOperationCount(HostOperation::kNextEntry), read);
  // This count is compared with 0, not with an earlier value: even the first pair must not start a
  // reading.
  EXPECT_EQ(files_.HostOperationCount(HostOperation::kReadEntries), 0);
}

TEST_F(MemoryFileSystemTest, TheCurrentDirectoryCanMove) {
  files_.MakeFile("/E/C.TXT");
  files_.SetCurrentDirectory("/D");
  EXPECT_EQ(files_.ListFirst("A.TXT"), "A.TXT");
  files_.SetCurrentDirectory("/E");
  EXPECT_EQ(files_.ListFirst("*.*"), "C.TXT");
  // A.TXT exists only in /D, so finding it here would mean that relative paths still led to the
  // old directory.
  EXPECT_EQ(files_.ListFirst("A.TXT"), "");
}

TEST_F(MemoryFileSystemTest, NamesThatMakeTooLongAPathAreNotListed) {
  std::string host = "/L";
  Text dos = "C:\\L";
  // Each turn adds a separator and 250 letters: 4 + 16 * 251 = 4020 bytes, and the last backslash
  // makes 4021. A name of 74 bytes then gives a path of 4095, one of 75 gives 4096.
  for (int i = 0; i < 16; ++i) {
    host += "/" + std::string(250, 'a' + i);
    dos += "\\" + Text(250, 'a' + i);
  }
  dos += "\\";  // 4021 bytes: room for names of 74 bytes
  const Text fits(74, 'F');
  const Text too_long(75, 'T');
  files_.MakeFile(host + "/" + fits);
  files_.MakeFile(host + "/" + too_long);
  EXPECT_EQ(files_.ListFirst(dos + "*.*"), fits);
  EXPECT_EQ(files_.ListNext(), "");
  // The file is there on the host, but its path is too long, so the deletion reports a bad name
  // and not a missing file.
  EXPECT_EQ(DosErrorOf([&] { files_.DeleteFiles(dos + too_long); }), kBadFileName);
  files_.DeleteFiles(dos + fits);
  EXPECT_FALSE(files_.Exists(host + "/" + fits));
}

}  // namespace
