// The trash over the in-memory host: which trash a file goes to, the names
// and info files it gets there, and what is left when a step fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/files/doubles/memory_file_system.h"
#include "platform/files/trash/trash_info.h"
#include "platform/shared/dos_error.h"

namespace {

constexpr char kHomeTrash[] = "/home/u/.local/share/Trash";

std::string InfoText(const std::string& path) {
  return "[Trash Info]\nPath=" + path + "\nDeletionDate=2026-12-26T09:30:00\n";
}

// The detail of the DosError that `call` ends with; "-" when it ends without.
template <class F>
std::string FailureOf(F&& call, int16_t& number) {
  try {
    call();
  } catch (const DosError& failure) {
    number = failure.number();
    return failure.detail();
  }
  number = 0;
  return "-";
}

class TrashTest : public testing::Test {
 protected:
  TrashTest() { files_.SetUser({1000, "/home/u/.local/share"}); }

  // Moves `name` of host directory `directory` into its trash.
  void Trash(const std::string& directory, const std::string& name) {
    std::shared_ptr<HeldDirectory> held = Hold(directory);
    std::shared_ptr<HeldTrash> trash = files_.OpenTrash(*held);
    files_.MoveToTrash(*trash, *held, name);
  }
  std::shared_ptr<HeldDirectory> Hold(const std::string& directory) {
    std::string dos = "C:" + directory + "/";
    for (char& c : dos) {
      if (c == '/') c = '\\';
    }
    std::shared_ptr<HeldDirectory> held = files_.HoldDirectory(dos);
    EXPECT_NE(held, nullptr) << directory;
    return held;
  }
  // The failure of trashing `name`, as DosError number and detail; the file
  // must still stand, with no info file left for it.
  std::string FailedTrash(const std::string& directory, const std::string& name,
                          const std::string& trash) {
    int16_t number = 0;
    const std::string detail = FailureOf([&] { Trash(directory, name); }, number);
    EXPECT_EQ(number, kTrashFailure);
    EXPECT_TRUE(files_.Exists(directory + "/" + name));
    if (files_.Exists(trash + "/info")) {
      EXPECT_EQ(files_.EntryNames(trash + "/info").size(), 0u);
    }
    return detail;
  }

  MemoryFileSystem files_;
};

TEST_F(TrashTest, OnTheHomeFileSystemTheHomeTrashIsMadeAndTheInfoPathIsAbsolute) {
  files_.MakeFile("/srv/del/a b%c.txt");
  Trash("/srv/del", "a b%c.txt");
  EXPECT_FALSE(files_.Exists("/srv/del/a b%c.txt"));
  EXPECT_TRUE(files_.Exists(std::string(kHomeTrash) + "/files/a b%c.txt"));
  EXPECT_EQ(files_.Contents(std::string(kHomeTrash) + "/info/a b%c.txt.trashinfo"),
            InfoText("/srv/del/a%20b%25c.txt"));
}

TEST_F(TrashTest, ANameTakenInFilesOrInInfoGoesToTheNextFreeNumber) {
  files_.MakeFile("/srv/del/x");
  files_.MakeFile(std::string(kHomeTrash) + "/files/x");
  files_.MakeFile(std::string(kHomeTrash) + "/info/x.2.trashinfo");
  Trash("/srv/del", "x");
  EXPECT_EQ(files_.EntryNames(std::string(kHomeTrash) + "/files"),
            (std::vector<std::string>{"x", "x.3"}));
  EXPECT_EQ(files_.EntryNames(std::string(kHomeTrash) + "/info"),
            (std::vector<std::string>{"x.2.trashinfo", "x.3.trashinfo"}));
  EXPECT_EQ(files_.Contents(std::string(kHomeTrash) + "/info/x.3.trashinfo"),
            InfoText("/srv/del/x"));
}

// On another file system the trash is at the top of its mount, and Path= is
// relative to that top directory.
struct TopDirectoryCase {
  const char* name;
  void (*prepare)(MemoryFileSystem& files);
  const char* directory;  // where the file stands
  const char* trash;      // where it must go
  const char* path;       // the info file's Path=
};

const TopDirectoryCase kTopDirectoryCases[] = {
    {"no shared trash", [](MemoryFileSystem&) {}, "/mnt/usb/photos/del", "/mnt/usb/.Trash-1000",
     "photos/del/f"},
    {"in the top directory itself", [](MemoryFileSystem&) {}, "/mnt/usb", "/mnt/usb/.Trash-1000",
     "f"},
    {"a sticky shared trash",
     [](MemoryFileSystem& files) {
       files.MakeDirectory("/mnt/usb/.Trash");
       files.SetSticky("/mnt/usb/.Trash");
     },
     "/mnt/usb/del", "/mnt/usb/.Trash/1000", "del/f"},
    {"a shared trash without the sticky bit",
     [](MemoryFileSystem& files) { files.MakeDirectory("/mnt/usb/.Trash"); }, "/mnt/usb/del",
     "/mnt/usb/.Trash-1000", "del/f"},
    {"a shared trash that is a link",
     [](MemoryFileSystem& files) {
       files.MakeDirectory("/mnt/usb/elsewhere");
       files.SetSticky("/mnt/usb/elsewhere");
       files.MakeSymlink("/mnt/usb/.Trash", "elsewhere");
     },
     "/mnt/usb/del", "/mnt/usb/.Trash-1000", "del/f"},
    {"the user's folder in the shared trash is another user's",
     [](MemoryFileSystem& files) {
       files.MakeDirectory("/mnt/usb/.Trash/1000");
       files.SetSticky("/mnt/usb/.Trash");
       files.SetOwner("/mnt/usb/.Trash/1000", 1001);
     },
     "/mnt/usb/del", "/mnt/usb/.Trash-1000", "del/f"},
    {"a home trash that is there, on the other file system",
     [](MemoryFileSystem& files) { files.MakeDirectory(kHomeTrash); }, "/mnt/usb/del",
     "/mnt/usb/.Trash-1000", "del/f"},
};

TEST_F(TrashTest, OnAnotherFileSystemTheTrashIsAtTheTopOfItsMount) {
  for (const TopDirectoryCase& c : kTopDirectoryCases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    files.SetUser({1000, "/home/u/.local/share"});
    files.MakeMount("/mnt/usb");
    c.prepare(files);
    files.MakeFile(std::string(c.directory) + "/f");
    std::string dos = "C:" + std::string(c.directory) + "/";
    for (char& ch : dos) {
      if (ch == '/') ch = '\\';
    }
    std::shared_ptr<HeldDirectory> held = files.HoldDirectory(dos);
    ASSERT_NE(held, nullptr);
    std::shared_ptr<HeldTrash> trash = files.OpenTrash(*held);
    EXPECT_EQ(trash->location(), c.trash);
    files.MoveToTrash(*trash, *held, "f");
    EXPECT_FALSE(files.Exists(std::string(c.directory) + "/f"));
    EXPECT_TRUE(files.Exists(std::string(c.trash) + "/files/f"));
    EXPECT_EQ(files.Contents(std::string(c.trash) + "/info/f.trashinfo"), InfoText(c.path));
    EXPECT_FALSE(files.Exists(kHomeTrash + std::string("/files")));
  }
}

TEST_F(TrashTest, AShapedTrashThatFailsItsChecksIsLeftAsItWas) {
  files_.MakeMount("/mnt/usb");
  files_.MakeDirectory("/mnt/usb/.Trash");  // no sticky bit
  files_.MakeFile("/mnt/usb/del/f");
  Trash("/mnt/usb/del", "f");
  EXPECT_TRUE(files_.EntryNames("/mnt/usb/.Trash").empty());
  EXPECT_TRUE(files_.Exists("/mnt/usb/.Trash-1000/files/f"));
}

TEST_F(TrashTest, AFileThatNoTrashOfItsFileSystemTakesStaysWithTheCauseAndTheTrashNamed) {
  files_.MakeMount("/mnt/usb");
  files_.MakeDirectory("/mnt/usb/.Trash-1000");
  files_.SetOwner("/mnt/usb/.Trash-1000", 1001);
  files_.MakeMount("/mnt/odd");
  files_.MakeFile("/mnt/odd/.Trash-1000");
  files_.MakeFile("/mnt/usb/f");
  files_.MakeFile("/mnt/odd/f");
  EXPECT_EQ(FailedTrash("/mnt/usb", "f", "/mnt/usb/.Trash-1000"),
            "(répertoire d'un autre utilisateur) - /mnt/usb/.Trash-1000");
  EXPECT_EQ(FailedTrash("/mnt/odd", "f", "/mnt/odd/.Trash-1000"),
            "(n'est pas un répertoire) - /mnt/odd/.Trash-1000");
}

TEST_F(TrashTest, AReadOnlyMountNamesItsTrash) {
  files_.MakeMount("/mnt/ro", true);
  files_.MakeFile("/mnt/ro/del/f");  // the tree is made before the mount is read-only
  EXPECT_EQ(FailedTrash("/mnt/ro/del", "f", "/mnt/ro/.Trash-1000"),
            "(système de fichiers en lecture seule) - /mnt/ro/.Trash-1000");
}

// Each step of a move that fails leaves the file where it was and no info
// file behind.
struct StepFailureCase {
  HostOperation operation;
  int error;
  const char* detail;
};

TEST_F(TrashTest, AFailedStepLeavesTheFileAndNoInfoFile) {
  const StepFailureCase cases[] = {
      {HostOperation::kCreateFile, ENOSPC, "(disque plein) - /home/u/.local/share/Trash"},
      {HostOperation::kMoveEntry, EXDEV,
       "(autre système de fichiers que le fichier) - /home/u/.local/share/Trash"},
      {HostOperation::kMoveEntry, EACCES, "(accès refusé) - /home/u/.local/share/Trash"},
      {HostOperation::kMakeDirectory, EROFS,
       "(système de fichiers en lecture seule) - /home/u/.local/share/Trash"},
  };
  for (const StepFailureCase& c : cases) {
    SCOPED_TRACE(c.detail);
    MemoryFileSystem files;
    files.SetUser({1000, "/home/u/.local/share"});
    files.MakeFile("/srv/del/f");
    std::shared_ptr<HeldDirectory> held = files.HoldDirectory("C:\\srv\\del\\");
    files.FailHostOperation(c.operation, 1, c.error);
    int16_t number = 0;
    const std::string detail = FailureOf(
        [&] {
          std::shared_ptr<HeldTrash> trash = files.OpenTrash(*held);
          files.MoveToTrash(*trash, *held, "f");
        },
        number);
    EXPECT_EQ(number, kTrashFailure);
    EXPECT_EQ(detail, c.detail);
    EXPECT_TRUE(files.Exists("/srv/del/f"));
    if (files.Exists(std::string(kHomeTrash) + "/info")) {
      EXPECT_TRUE(files.EntryNames(std::string(kHomeTrash) + "/info").empty());
    }
  }
}

// A move refused for lack of rights names what refused it: the deletion
// directory, when the user may not change it, or else the trash.
TEST_F(TrashTest, AMoveRefusedNamesTheDirectoryThatRefusedIt) {
  files_.MakeFile("/srv/del/f");
  files_.MakeDirectory(std::string(kHomeTrash) + "/files");
  files_.SetReadOnly("/srv/del");
  EXPECT_EQ(FailedTrash("/srv/del", "f", kHomeTrash), "(accès refusé) - /srv/del");
  files_.SetReadOnly("/srv/del", false);
  files_.SetReadOnly(std::string(kHomeTrash) + "/files");
  EXPECT_EQ(FailedTrash("/srv/del", "f", kHomeTrash),
            "(accès refusé) - " + std::string(kHomeTrash));
}

TEST_F(TrashTest, AFileGoneBeforeItsMoveIsNotFoundAndLeavesNoInfoFile) {
  files_.MakeFile("/srv/del/f");
  std::shared_ptr<HeldDirectory> held = Hold("/srv/del");
  std::shared_ptr<HeldTrash> trash = files_.OpenTrash(*held);
  files_.Remove("/srv/del/f");
  int16_t number = 0;
  FailureOf([&] { files_.MoveToTrash(*trash, *held, "f"); }, number);
  EXPECT_EQ(number, kFileNotFound);
  EXPECT_TRUE(files_.EntryNames(std::string(kHomeTrash) + "/info").empty());
}

// The home trash serves only when it is the user's own: one that another
// user owns, or would own the folders it is made in, is left as it was,
// and the trash at the top of the mount serves.
TEST_F(TrashTest, AHomeTrashOfAnotherUserIsLeftAsItWas) {
  const struct {
    const char* name;
    const char* made;   // a folder made before the run, another user's
    const char* empty;  // a folder that must stay without entries
  } cases[] = {
      {"the trash", kHomeTrash, kHomeTrash},
      {"its files folder", "/home/u/.local/share/Trash/files", "/home/u/.local/share/Trash/files"},
      {"its info folder", "/home/u/.local/share/Trash/info", "/home/u/.local/share/Trash/info"},
      {"the home, where it would be made", "/home/u", "/home/u"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    files.SetUser({1000, "/home/u/.local/share"});
    files.MakeDirectory(c.made);
    files.SetOwner(c.made, 1001);
    files.MakeFile("/srv/del/f");
    std::shared_ptr<HeldDirectory> held = files.HoldDirectory("C:\\srv\\del\\");
    ASSERT_NE(held, nullptr);
    std::shared_ptr<HeldTrash> trash = files.OpenTrash(*held);
    EXPECT_EQ(trash->location(), "/.Trash-1000");
    files.MoveToTrash(*trash, *held, "f");
    EXPECT_EQ(files.Contents("/.Trash-1000/info/f.trashinfo"), InfoText("srv/del/f"));
    EXPECT_TRUE(files.EntryNames(c.empty).empty());
  }
}

TEST_F(TrashTest, WithoutAHomeOnlyTheTrashOfTheMountServes) {
  files_.SetUser({1000, ""});
  files_.MakeFile("/srv/del/f");
  Trash("/srv/del", "f");
  EXPECT_EQ(files_.Contents("/.Trash-1000/info/f.trashinfo"), InfoText("srv/del/f"));
}

TEST(TrashInfoTest, PathsAreEscapedByteForByteAsURLsEscapePaths) {
  EXPECT_EQ(PercentEncoded("/a/Zz09-_.!~*'()"), "/a/Zz09-_.!~*'()");
  EXPECT_EQ(PercentEncoded("a b%c#?&=+;:@$,"), "a%20b%25c%23%3F%26%3D%2B%3B%3A%40%24%2C");
  EXPECT_EQ(PercentEncoded("été"), "%C3%A9t%C3%A9");
  EXPECT_EQ(PercentEncoded(std::string("\xE9\xFF\n\x01", 4)), "%E9%FF%0A%01");
}

TEST(TrashInfoTest, NamesTakeANumberAndAreCutWhereTheirInfoFileWouldBeTooLong) {
  EXPECT_EQ(TrashEntryName("a.txt", 1), "a.txt");
  EXPECT_EQ(TrashEntryName("a.txt", 2), "a.txt.2");
  EXPECT_EQ(TrashEntryName("a.txt", 12), "a.txt.12");
  const std::string longest(245, 'x');
  EXPECT_EQ(TrashEntryName(longest, 1), longest);
  EXPECT_EQ(TrashEntryName(longest + "y", 1), longest);
  EXPECT_EQ(TrashEntryName(longest, 2), std::string(243, 'x') + ".2");
  // Never inside a character: the two bytes of "é" go together.
  const std::string accented = std::string(244, 'x') + "é";
  EXPECT_EQ(TrashEntryName(accented, 1), std::string(244, 'x'));
  // Bytes that are no character are cut anywhere, a lone lead byte or a
  // character cut short included.
  EXPECT_EQ(TrashEntryName(std::string(250, '\x80'), 1), std::string(245, '\x80'));
  EXPECT_EQ(TrashEntryName(std::string(250, '\xE9'), 2), std::string(243, '\xE9') + ".2");
  EXPECT_EQ(TrashEntryName(std::string(244, 'x') + "\xE2\x80" + "yz", 1),
            std::string(244, 'x') + "\xE2");
  EXPECT_EQ(TrashInfoName("a.txt.2"), "a.txt.2.trashinfo");
}

}  // namespace
