/*
 * Tests the DOS services over the in-memory tree, with failures planted at two levels. A host
 * failure makes an operation of the memory host return an errno value, which the services turn
 * into a DOS error number or an outcome; a service failure is thrown by the fault layer before the
 * services run. Other tests compare host operation counts to show what a held directory saves, and
 * move the current directory or build a very long path to show that a hold stands for the
 * directory and not for its path.
 */
#include "platform/files/doubles/memory_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "tests/dos_error_of.h"

namespace {

// A directory C:\D holding A.TXT and B.TXT, held.
class MemoryFileSystemTest : public ::testing::Test {
 protected:
  MemoryFileSystemTest() {
    files_.MakeFile("/D/A.TXT");
    files_.MakeFile("/D/B.TXT");
    // This hold is already one service call and one kStatEntry, which the absolute counts in the
    // tests include.
    d_ = files_.HoldDirectory("C:\\D\\*.*");
  }

  // Declared before d_, so that the held directory is destroyed before the file system it came
  // from.
  MemoryFileSystem files_;
  std::shared_ptr<HeldDirectory> d_;
};

// One row of the table below: the host operation to fail, and what the service call must then
// give. A number of 0 means that the call ends without a DOS error.
struct HostFailureCase {
  HostOperation operation;
  int error;
  FileServiceCall call;  // the service that meets the failure
  int number;
};

// Makes `call` on C:\D, held as `held` (except when the call is the hold): a
// listing of every file there, whose first name goes to `first`, or the call
// on A.TXT.
void CallOnD(MemoryFileSystem& files, std::shared_ptr<HeldDirectory> held, FileServiceCall call,
             Text& first) {
  using enum FileServiceCall;
  // The kinds that no row uses are named instead of being left to a default, so a compiler that
  // checks switches over enums can point out a new kind. They break to the failure below; the
  // others return.
  switch (call) {
    case kHoldDirectory: files.HoldDirectory("C:\\D\\*.*"); return;
    case kListFirst: first = files.ListFirst(held, "*.*"); return;
    case kRemoveFile: files.RemoveFile(*held, "A.TXT"); return;
    case kStateOf: files.StateOf(*held, "A.TXT"); return;
    case kLockDirectory: files.LockDirectory(*held, DirectoryLock::kExclusive); return;
    case kOpenForReading: files.OpenForReading(*held, "A.TXT"); return;
    case kListNext:
    case kReadFile:
    case kOpenTrash:
    case kMoveToTrash:
    case kOpenSubdirectory:
    case kOpenParent:
    case kLockSubdirectory: break;
  }
  ADD_FAILURE() << "no case calls ListNext, reads a file or the trash services";
}

TEST(MemoryFileSystemHostFailureTest, HostFailuresBecomeTheirDosNumbers) {
  using enum HostOperation;
  using enum FileServiceCall;
  const HostFailureCase cases[] = {
      {kOpenDirectory, EIO, kHoldDirectory, kDeviceIoError},
      {kOpenDirectory, ENOENT, kHoldDirectory, 0},  // no such directory: nothing held
      {kOpenDirectory, EACCES, kHoldDirectory, kPermissionDenied},
      {kStatEntry, EIO, kHoldDirectory, kDeviceIoError},
      {kIdentify, EIO, kHoldDirectory, kDeviceIoError},
      {kIdentify, EACCES, kHoldDirectory, kPermissionDenied},
      {kReadEntries, EACCES, kListFirst, kPermissionDenied},
      {kNextEntry, EIO, kListFirst, kDeviceIoError},
      {kNextEntry, ENOMEDIUM, kListFirst, kDiskNotReady},
      {kNextEntry, EMEDIUMTYPE, kListFirst, kDiskMediaError},
      {kNextEntry, ENXIO, kListFirst, kDeviceUnavailable},
      {kNextEntry, ENODEV, kListFirst, kDeviceUnavailable},
      {kNextEntry, EROFS, kListFirst, kPermissionDenied},
      {kNextEntry, EBUSY, kListFirst, kPermissionDenied},
      {kNextEntry, EINVAL, kListFirst, kDeviceIoError},
      // A file's state and a lock fail as a listing does.
      {kStatEntry, EACCES, kStateOf, kPermissionDenied},
      {kStatEntry, EINVAL, kStateOf, kDeviceIoError},
      {kLock, EACCES, kLockDirectory, kPermissionDenied},
      {kLock, EIO, kLockDirectory, kDeviceIoError},
      {kRemoveEntry, ENOENT, kRemoveFile, kFileNotFound},
      {kRemoveEntry, EISDIR, kRemoveFile, kFileNotFound},
      {kRemoveEntry, EACCES, kRemoveFile, kPathFileAccessError},
      {kRemoveEntry, EPERM, kRemoveFile, kPathFileAccessError},
      {kRemoveEntry, EROFS, kRemoveFile, kPermissionDenied},
      {kRemoveEntry, EBUSY, kRemoveFile, kPermissionDenied},
      {kRemoveEntry, ETXTBSY, kRemoveFile, kPermissionDenied},
      {kRemoveEntry, EIO, kRemoveFile, kDeviceIoError},
      {kRemoveEntry, ENOMEDIUM, kRemoveFile, kDiskNotReady},
      {kRemoveEntry, EMEDIUMTYPE, kRemoveFile, kDiskMediaError},
      {kRemoveEntry, ENXIO, kRemoveFile, kDeviceUnavailable},
      {kRemoveEntry, ENODEV, kRemoveFile, kDeviceUnavailable},
      {kRemoveEntry, EINVAL, kRemoveFile, kFileNotFound},
      // Opening a file to read fails only when the host runs out of what
      // it opens files with; a refusal of the file is an outcome.
      {kOpenFile, ENOMEM, kOpenForReading, kDeviceIoError},
      {kOpenFile, EMFILE, kOpenForReading, kDeviceIoError},
      {kOpenFile, ENFILE, kOpenForReading, kDeviceIoError},
      {kOpenFile, EACCES, kOpenForReading, 0},
      {kOpenFile, EIO, kOpenForReading, 0},
  };
  for (const auto& c : cases) {
    // A new file system for each row, so that no count, planted failure or removed file carries
    // over to the next one.
    MemoryFileSystem files;
    files.MakeFile("/D/A.TXT");
    // In the rows that test the hold itself, nothing may be held beforehand; the other calls need
    // a directory held before the failure is planted.
    const std::shared_ptr<HeldDirectory> held =
        c.call == kHoldDirectory ? nullptr : files.HoldDirectory("C:\\D\\*.*");
    // Counted from now, so the operations of the hold above do not use it up. For a kStateOf row
    // the hold has made stat 1, and the failure lands on stat 2, the one StateOf makes.
    files.FailHostOperation(c.operation, 1, c.error);
    Text first;
    EXPECT_EQ(DosErrorOf([&] { CallOnD(files, held, c.call, first); }), c.number) << c.error;
    EXPECT_EQ(first, "") << c.error;
    // This holds for the kRemoveFile rows too: the host fails the operation before it touches the
    // entry.
    EXPECT_TRUE(files.Exists("/D/A.TXT")) << c.error;
  }
}

TEST_F(MemoryFileSystemTest, AFailureInTheMiddleOfAListingEndsIt) {
  ASSERT_FALSE(files_.ListFirst(d_, "*.*").empty());
  // ListNext can meet this failure only because ListFirst did not read the whole directory ahead.
  files_.FailHostOperation(HostOperation::kNextEntry, 1, EIO);
  EXPECT_EQ(DosErrorOf([&] { files_.ListNext(); }), kDeviceIoError);
  // The planted failure is spent by now. This error comes from the services, which have no listing
  // left to go on with.
  EXPECT_EQ(DosErrorOf([&] { files_.ListNext(); }), kIllegalFunctionCall);
}

TEST_F(MemoryFileSystemTest, ServiceCallsFailWithAnyDosNumberAndDoNothing) {
  const int16_t numbers[] = {5, 6, 14, 24, 25, 27, 53, 57, 62, 64, 68, 70, 71, 72, 75};
  const std::function<void()> calls[] = {
      [&] { files_.HoldDirectory("C:\\D\\*.*"); },
      [&] { files_.ListFirst(d_, "*.*"); },
      [&] { files_.ListNext(); },
      [&] { files_.RemoveFile(*d_, "A.TXT"); },
      [&] { files_.StateOf(*d_, "A.TXT"); },
      [&] { files_.LockDirectory(*d_, DirectoryLock::kShared); },
      [&] { files_.OpenForReading(*d_, "A.TXT"); },
  };
  for (int16_t number : numbers) {
    for (const auto& call : calls) {
      // The fault layer throws before the services look at their state. So ListNext gives the
      // planted number even though no listing was ever begun, and the 15 times 7 failures leave
      // the tree as it was.
      files_.FailCall(1, number);
      EXPECT_EQ(DosErrorOf(call), number);
    }
  }
  EXPECT_TRUE(files_.Exists("/D/A.TXT"));
  EXPECT_EQ(files_.ListFirst(d_, "A.TXT"), "A.TXT");
}

TEST_F(MemoryFileSystemTest, PlantedFailuresCountEveryServiceOrOne) {
  // The hold was call 1, so this is planted at call 4: ListFirst is 2, the removal of A.TXT is 3
  // and ListNext is 4.
  files_.FailCall(3, kDeviceIoError);
  // Counts removals alone: A.TXT is the first and passes, B.TXT is the second and fails. The
  // repeated removal of B.TXT is the third and finds the failure spent.
  files_.FailCall(FileServiceCall::kRemoveFile, 2, kDiskNotReady);
  EXPECT_EQ(files_.ListFirst(d_, "*.*"), "A.TXT");
  files_.RemoveFile(*d_, "A.TXT");
  EXPECT_EQ(DosErrorOf([&] { files_.ListNext(); }), kDeviceIoError);
  EXPECT_EQ(DosErrorOf([&] { files_.RemoveFile(*d_, "B.TXT"); }), kDiskNotReady);
  EXPECT_TRUE(files_.Exists("/D/B.TXT"));
  files_.RemoveFile(*d_, "B.TXT");
  EXPECT_EQ(files_.CallCount(), 6);  // the hold in the fixture included
  EXPECT_EQ(files_.CallCount(FileServiceCall::kRemoveFile), 3);
  EXPECT_EQ(files_.CallCount(FileServiceCall::kListFirst), 1);
}

TEST_F(MemoryFileSystemTest, ARemovalCanLeaveItsFileInPlace) {
  files_.KeepWhenDeleted("/D/A.TXT");
  // The host reports success but says that the name stays, which RemoveFile passes on as false
  // instead of an error.
  EXPECT_FALSE(files_.RemoveFile(*d_, "A.TXT"));
  EXPECT_EQ(files_.StateOf(*d_, "A.TXT"), FileState::kWritable);
  EXPECT_TRUE(files_.Exists("/D/A.TXT"));
  EXPECT_TRUE(files_.RemoveFile(*d_, "B.TXT"));
  EXPECT_EQ(files_.StateOf(*d_, "B.TXT"), FileState::kNone);
}

TEST_F(MemoryFileSystemTest, EntriesWithoutTypesAreAskedFor) {
  files_.SetEntriesTyped(false);
  files_.MakeDirectory("/D/SUB");
  files_.MakeSymlink("/D/LINK", "A.TXT");
  files_.MakeSpecialFile("/D/FIFO");
  EXPECT_EQ(files_.ListFirst(d_, "*.*"), "A.TXT");
  EXPECT_EQ(files_.ListNext(), "B.TXT");
  EXPECT_EQ(files_.ListNext(), "");
  // Without types the five entries have to be asked about one by one. The bound is a loose one, as
  // the stat made by the hold counts as well.
  EXPECT_GE(files_.HostOperationCount(HostOperation::kStatEntry), 5);
}

// A removal and its check cost one host call each, in a directory of any
// size: the directory is held and never opened or read again.
TEST_F(MemoryFileSystemTest, RemovalsAndStatesDoNotReadTheDirectory) {
  for (int i = 0; i < 50; ++i) files_.MakeFile("/D/F" + std::to_string(i));
  // Taken after the hold, so that the comparison below covers the removals and state checks alone.
  const int64_t opened = files_.HostOperationCount(HostOperation::kOpenDirectory);
  for (int i = 0; i < 50; ++i) {
    const Text name = "F" + std::to_string(i);
    files_.RemoveFile(*d_, name);
    EXPECT_EQ(files_.StateOf(*d_, name), FileState::kNone);
  }
  EXPECT_EQ(files_.HostOperationCount(HostOperation::kOpenDirectory), opened);
  EXPECT_EQ(files_.HostOperationCount(HostOperation::kReadEntries), 0);
  EXPECT_EQ(files_.HostOperationCount(HostOperation::kRemoveEntry), 50);
  EXPECT_EQ(files_.HostOperationCount(HostOperation::kStatEntry), 50 + 1);  // 1: the hold
}

// A relative path starts where the current directory stands when it is held.
TEST_F(MemoryFileSystemTest, TheCurrentDirectoryCanMove) {
  files_.MakeFile("/E/C.TXT");
  files_.SetCurrentDirectory("/D");
  // The directory is fixed here, as /D. Moving the current directory afterwards changes what later
  // holds of a relative path find, but not this one.
  const std::shared_ptr<HeldDirectory> d = files_.HoldDirectory("A.TXT");
  files_.SetCurrentDirectory("/E");
  EXPECT_EQ(files_.ListFirst(files_.HoldDirectory("*.*"), "*.*"), "C.TXT");
  EXPECT_EQ(files_.ListFirst(d, "A.TXT"), "A.TXT");
  // A new hold of the same relative path now stands for /E, which has no A.TXT; an empty name
  // means that nothing matched.
  EXPECT_EQ(files_.ListFirst(files_.HoldDirectory("A.TXT"), "A.TXT"), "");
}

// Names are acted on by their held directory, so that no path is built from
// them: however long the directory's path, every name in it is listed and
// removed.
TEST_F(MemoryFileSystemTest, NamesBehindALongPathAreListedAndRemoved) {
  std::string host = "/L";
  Text dos = "C:\\L";
  // Each round adds a separator and 250 letters to the DOS path: 4 + 16 * 251 + 1 = 4021 bytes
  // with the last separator. With the 255-byte name behind it the path is 4276 bytes, more than
  // the 4096 that Linux takes in one path.
  for (int i = 0; i < 16; ++i) {
    host += "/" + std::string(250, 'a' + i);
    dos += "\\" + Text(250, 'a' + i);
  }
  dos += "\\";  // 4021 bytes
  const Text longest(255, 'T');
  files_.MakeFile(host + "/" + longest);
  const std::shared_ptr<HeldDirectory> directory = files_.HoldDirectory(dos + "*.*");
  EXPECT_EQ(files_.ListFirst(directory, "*.*"), longest);
  EXPECT_EQ(files_.ListNext(), "");
  files_.RemoveFile(*directory, longest);
  EXPECT_FALSE(files_.Exists(host + "/" + longest));
}

}  // namespace
