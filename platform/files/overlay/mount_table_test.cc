/*
 * Parses one small mount table holding a plain file system, two overlays and a line that is no
 * mount, then checks the entries found by id. The first overlay names its lower layers in one
 * joined option, the second gives each its own, so both spellings are covered.
 */
#include "platform/files/overlay/mount_table.h"

#include <gtest/gtest.h>

namespace {

// The kernel's lines as it writes them: a blank as \040, a backslash as
// \134 (so that a ':' within a lower layer's path reads "\134:"), optional
// fields before the "-".
TEST(MountTableTest, ReadsTheLayersOfEachOverlay) {
  const std::string text =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "53 22 0:44 / /tmp/a\\040b/merged rw,relatime - overlay overlay "
      "rw,lowerdir=/l/one\\134:1:/l/two\\0402::/l/data,upperdir=/u,workdir=/w,metacopy=on\n"
      "54 22 0:44 /sub /mnt/view rw master:3 - overlay overlay "
      "rw,lowerdir+=/l/one,datadir+=/l/data,userxattr,metacopy=off\n"
      "a line that is no mount\n";
  const std::vector<MountEntry> table = ParseMountTable(text);
  // The malformed line and the empty one after the last line break are both dropped.
  ASSERT_EQ(table.size(), 3u);
  EXPECT_FALSE(table[0].overlay);
  EXPECT_EQ(table[0].type, "ext4");
  const MountEntry* merged = FindMount(table, 53);
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(merged->overlay);
  EXPECT_EQ(merged->mount_point, "/tmp/a b/merged");
  EXPECT_EQ(merged->root, "/");
  EXPECT_EQ(merged->major, 0u);
  EXPECT_EQ(merged->minor, 44u);
  EXPECT_EQ(merged->metacopy, MetacopySetting::kOn);
  EXPECT_FALSE(merged->user_attributes);
  ASSERT_EQ(merged->layers.size(), 4u);
  // "/u" comes first although upperdir follows lowerdir in the text. "/l/one\134:1" is unescaped
  // to "/l/one\:1", whose ':' belongs to the path, while "::" makes "/l/data" a data layer.
  const std::pair<std::string, bool> expected[] = {
      {"/u", false}, {"/l/one:1", false}, {"/l/two 2", false}, {"/l/data", true}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(merged->layers[i].path, expected[i].first) << i;
    EXPECT_EQ(merged->layers[i].data_only, expected[i].second) << i;
    EXPECT_EQ(merged->layers[i].upper, i == 0) << i;
  }
  const MountEntry* view = FindMount(table, 54);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->root, "/sub");
  EXPECT_EQ(view->metacopy, MetacopySetting::kOff);
  EXPECT_TRUE(view->user_attributes);
  ASSERT_EQ(view->layers.size(), 2u);
  EXPECT_FALSE(view->layers[0].data_only);
  EXPECT_TRUE(view->layers[1].data_only);
  EXPECT_EQ(FindMount(table, 99), nullptr);
}

}  // namespace
