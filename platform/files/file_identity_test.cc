#include "platform/files/file_identity.h"

#include <gtest/gtest.h>

namespace {

FileIdentity Identity(uint64_t device, uint64_t inode, int64_t seconds, int64_t nanoseconds,
                      uint64_t size) {
  FileIdentity identity;
  identity.device = device;
  identity.inode = inode;
  identity.change_seconds = seconds;
  identity.change_nanoseconds = nanoseconds;
  identity.size = size;
  return identity;
}

// One inode of one device is one file whatever its status says since; under
// two devices, the inode number, the change time to the nanosecond and the
// size must all agree.
TEST(FileIdentityTest, OneFileSeenTwice) {
  const FileIdentity file = Identity(65024, 10960883, 1798250713, 630677067, 2);
  struct Case {
    const char* title;
    FileIdentity other;
    bool same;
  };
  const Case cases[] = {
      {"itself", file, true},
      {"the same inode, changed since", Identity(65024, 10960883, 1798250799, 1, 7), true},
      {"another view", Identity(44, 10960883, 1798250713, 630677067, 2), true},
      {"another view, a nanosecond later", Identity(44, 10960883, 1798250713, 630677068, 2), false},
      {"another view, a second later", Identity(44, 10960883, 1798250714, 630677067, 2), false},
      {"another view, another size", Identity(44, 10960883, 1798250713, 630677067, 3), false},
      {"another inode of the same device", Identity(65024, 10960884, 1798250713, 630677067, 2),
       false},
      {"another inode of another device", Identity(44, 10960884, 1798250713, 630677067, 2), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameFile(file, c.other), c.same) << c.title;
    EXPECT_EQ(SameFile(c.other, file), c.same) << c.title;
  }
  EXPECT_TRUE(SameInode(file, cases[1].other));
  EXPECT_FALSE(SameInode(file, cases[2].other));
}

// Two names of one inode are a hard link, which a duplicate may be, only
// where the file counts them both and each stands on its directory's device;
// anything else is one name seen twice.
TEST(FileIdentityTest, HardLinksAreTwoNamesOnTheirOwnFileSystem) {
  const FileIdentity disk = Identity(65024, 2, 0, 0, 0);
  const FileIdentity view = Identity(44, 2, 0, 0, 0);
  FileIdentity linked = Identity(65024, 10960883, 1798250713, 630677067, 2);
  linked.links = 2;
  FileIdentity single = linked;
  single.links = 1;
  FileIdentity other_inode = linked;
  other_inode.inode += 1;
  struct Case {
    const char* title;
    FileIdentity a, a_directory, b, b_directory;
    bool hard_links;
  };
  const Case cases[] = {
      {"two names in two directories", linked, disk, linked, disk, true},
      {"one name shown twice", single, disk, single, disk, false},
      {"one side under another device than its directory", linked, view, linked, disk, false},
      {"the other side so", linked, disk, linked, view, false},
      {"two inodes", linked, disk, other_inode, disk, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HardLinks(c.a, c.a_directory, c.b, c.b_directory), c.hard_links) << c.title;
  }
}

}  // namespace
