// The views of an overlay through the DOS file services over the in-memory
// host: its merged view stands at /ov/merged over /ov/upper and /ov/lower,
// with what it shows made by hand. Two file systems over one host stand for
// two runs at once.
#include <gtest/gtest.h>

#include <memory>

#include "platform/files/dos_file_system.h"
#include "platform/files/doubles/memory_host.h"

namespace {

class OverlayViewsTest : public testing::Test {
 protected:
  // In d: meta (its metadata alone copied up), full (copied up whole), only
  // (in the lower layer alone); l, a directory of the lower layer alone, and
  // u, one of the upper layer alone.
  void Make(const std::string& options, const std::string& metacopy_attribute) {
    for (const char* name : {"meta", "full", "only"})
      host->MakeFile(std::string("/ov/lower/d/") + name, "x");
    host->MakeFile("/ov/upper/d/meta", "x");
    host->SetAttribute("/ov/upper/d/meta", metacopy_attribute);
    host->MakeFile("/ov/upper/d/full", "xy");
    host->MakeDirectory("/ov/lower/l");
    host->MakeDirectory("/ov/upper/u");
    host->MakeDirectory("/ov/work");
    host->MakeOverlay("/ov/merged",
                      "lowerdir=/ov/lower,upperdir=/ov/upper,workdir=/ov/work," + options);
    for (const char* name : {"meta", "full", "only"})
      host->MakeFile(std::string("/ov/merged/d/") + name, "x");
    host->MakeDirectory("/ov/merged/l");
    host->MakeDirectory("/ov/merged/u");
    for (const char* directory : {"/a", "/b"}) host->MakeDirectory(directory);
  }

  std::shared_ptr<HeldDirectory> Hold(DosFileSystem& through, const std::string& path) {
    return through.HoldDirectory(Text(path + "\\*.*"));
  }

  FileKinship Kinship(const std::string& first, const std::string& second,
                      const std::string& name) {
    auto a = Hold(files, first);
    auto b = Hold(files, second);
    return files.KinshipInViews(*a, files.StatusOf(*a, name), *b, files.StatusOf(*b, name), name);
  }

  std::shared_ptr<MemoryHost> host = std::make_shared<MemoryHost>();
  DosFileSystem files{host};
};

// The merged directory is the layer's directory where it goes: the upper
// one when there is one, else the lower one; a lower directory beneath an
// upper one is another directory.
TEST_F(OverlayViewsTest, AMergedDirectoryIsTheTopLayersDirectory) {
  Make("metacopy=on", "trusted.overlay.metacopy");
  const struct {
    const char* first;
    const char* second;
    bool one;
  } cases[] = {
      {"\\ov\\merged\\d", "\\ov\\upper\\d", true},  {"\\ov\\upper\\d", "\\ov\\merged\\d", true},
      {"\\ov\\merged\\l", "\\ov\\lower\\l", true},  {"\\ov\\merged\\u", "\\ov\\upper\\u", true},
      {"\\ov\\merged\\d", "\\ov\\lower\\d", false}, {"\\ov\\upper\\d", "\\ov\\lower\\d", false},
      {"\\ov\\merged\\d", "\\ov\\upper\\u", false}, {"\\a", "\\b", false},
  };
  for (const auto& c : cases) {
    auto a = Hold(files, c.first);
    auto b = Hold(files, c.second);
    EXPECT_EQ(files.OneDirectoryInViews(*a, *b), c.one) << c.first << " " << c.second;
  }
  EXPECT_EQ(host->OperationCount(HostOperation::kReadMountTable), 1);
}

// Away from any overlay's views, nothing more is asked of the host than
// whether each directory is on one and where it stands, once, from the
// mount table read once; nothing for each file.
TEST_F(OverlayViewsTest, PlainDirectoriesCostOneCallEach) {
  Make("metacopy=on", "trusted.overlay.metacopy");
  host->MakeFile("/a/n", "x");
  host->MakeFile("/b/n", "x");
  auto a = Hold(files, "\\a");
  auto b = Hold(files, "\\b");
  const FileStatus in_a = files.StatusOf(*a, "n");
  const FileStatus in_b = files.StatusOf(*b, "n");
  const int64_t statuses = host->OperationCount(HostOperation::kStatEntry);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(files.KinshipInViews(*a, in_a, *b, in_b, "n"), FileKinship::kTwoFiles);
  }
  EXPECT_EQ(host->OperationCount(HostOperation::kStatEntry), statuses);
  EXPECT_EQ(host->OperationCount(HostOperation::kOnOverlay), 2);
  EXPECT_EQ(host->OperationCount(HostOperation::kReadMountTable), 1);
  EXPECT_EQ(host->OperationCount(HostOperation::kHasAttribute), 0);
}

struct KinshipCase {
  const char* title;
  const char* options;
  const char* attribute;
  HostOverlayDefaults defaults;
  FileKinship meta, full, only;
  FileKinship layers_meta;  // the lower meta beside the upper one
};

class OverlayKinshipTest : public OverlayViewsTest,
                           public testing::WithParamInterface<KinshipCase> {};

// A lower file that the merged view shows, or whose data it reads, is one
// file with the merged one; a lower file hidden by a whole copy is another.
// Where a copy of the metadata alone is possible and its mark cannot be
// read (trusted.* hidden from this user), a hidden lower file may be one.
TEST_P(OverlayKinshipTest, ALowerFileAndTheMergedOne) {
  const KinshipCase& c = GetParam();
  Make(c.options, c.attribute);
  host->SetOverlayDefaults(c.defaults);
  for (const auto& [first, second] : {std::pair("\\ov\\merged\\d", "\\ov\\lower\\d"),
                                      std::pair("\\ov\\lower\\d", "\\ov\\merged\\d")}) {
    EXPECT_EQ(Kinship(first, second, "meta"), c.meta) << first;
    EXPECT_EQ(Kinship(first, second, "full"), c.full) << first;
    EXPECT_EQ(Kinship(first, second, "only"), c.only) << first;
  }
  EXPECT_EQ(Kinship("\\ov\\upper\\d", "\\a", "full"), FileKinship::kTwoFiles);
  // The two layers without the merged view: a copy of the metadata alone
  // and its data are one file; a whole copy is another.
  for (const auto& [first, second] : {std::pair("\\ov\\upper\\d", "\\ov\\lower\\d"),
                                      std::pair("\\ov\\lower\\d", "\\ov\\upper\\d")}) {
    EXPECT_EQ(Kinship(first, second, "meta"), c.layers_meta) << first;
    EXPECT_EQ(Kinship(first, second, "full"), c.full) << first;
  }
}

constexpr FileKinship kOne = FileKinship::kOneFile;
constexpr FileKinship kTwo = FileKinship::kTwoFiles;
constexpr FileKinship kUnknown = FileKinship::kUnknown;

constexpr char kTrusted[] = "trusted.overlay.metacopy";
constexpr HostOverlayDefaults kShown{false, true};
constexpr HostOverlayDefaults kHidden{false, false};

// In each: the lower meta, full and only beside the merged ones, then the
// lower meta beside the upper one.
const KinshipCase kKinshipCases[] = {
    {"metacopy", "metacopy=on", kTrusted, kShown, kOne, kTwo, kOne, kOne},
    {"by default", "redirect_dir=on", kTrusted, {true, true}, kOne, kTwo, kOne, kOne},
    {"hidden marks", "metacopy=on", kTrusted, kHidden, kUnknown, kUnknown, kOne, kUnknown},
    {"user marks", "metacopy=on,userxattr", "user.overlay.metacopy", kHidden, kOne, kTwo, kOne,
     kOne},
    {"no metacopy", "redirect_dir=on", kTrusted, kHidden, kTwo, kTwo, kOne, kTwo},
};

INSTANTIATE_TEST_SUITE_P(Cases, OverlayKinshipTest, testing::ValuesIn(kKinshipCases),
                         [](const testing::TestParamInfo<KinshipCase>& info) {
                           std::string name;
                           for (const char c : std::string(info.param.title)) {
                             if (c != ' ') name += c;
                           }
                           return name;
                         });

// A mount table that cannot be read leaves the views unknown: no directory
// is taken for another's layer.
TEST_F(OverlayViewsTest, AnUnreadableMountTableTellsNothing) {
  Make("metacopy=on", "trusted.overlay.metacopy");
  host->FailOperation(HostOperation::kReadMountTable, 1, EACCES);
  auto merged = Hold(files, "\\ov\\merged\\d");
  auto upper = Hold(files, "\\ov\\upper\\d");
  EXPECT_FALSE(files.OneDirectoryInViews(*merged, *upper));
  EXPECT_EQ(files.KinshipInViews(*merged, files.StatusOf(*merged, "full"), *upper,
                                 files.StatusOf(*upper, "full"), "full"),
            FileKinship::kTwoFiles);
}

// A lock on the merged directory stands on its layers' directories for
// another run; the layer directory that a run holds itself beside the
// merged one keeps its own lock alone, so that the run does not stand in
// its own way.
TEST_F(OverlayViewsTest, LocksOnAMergedDirectoryStandOnItsLayers) {
  Make("metacopy=on", "trusted.overlay.metacopy");
  DosFileSystem other(host);
  auto merged = Hold(files, "\\ov\\merged\\d");
  ASSERT_TRUE(files.LockDirectory(*merged, DirectoryLock::kShared));
  auto upper = Hold(other, "\\ov\\upper\\d");
  auto lower = Hold(other, "\\ov\\lower\\d");
  EXPECT_FALSE(other.LockDirectory(*upper, DirectoryLock::kExclusive));
  EXPECT_FALSE(other.LockDirectory(*lower, DirectoryLock::kExclusive));
  EXPECT_TRUE(other.LockDirectory(*lower, DirectoryLock::kShared));
  merged.reset();
  EXPECT_TRUE(other.LockDirectory(*upper, DirectoryLock::kExclusive));
  upper.reset();
  lower.reset();

  auto reference = Hold(files, "\\ov\\merged\\d");
  auto deletion = Hold(files, "\\ov\\lower\\d");
  EXPECT_TRUE(files.LockDirectory(*reference, DirectoryLock::kShared));
  EXPECT_TRUE(files.LockDirectory(*deletion, DirectoryLock::kExclusive));
  auto again = Hold(other, "\\ov\\lower\\d");
  EXPECT_FALSE(other.LockDirectory(*again, DirectoryLock::kShared));
}

}  // namespace
