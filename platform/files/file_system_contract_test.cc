// One set of tests that the real file services, on temporary directories,
// and the in-memory double must both pass.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/files/dos_file_system.h"
#include "platform/files/doubles/memory_file_system.h"
#include "platform/files/host/posix_host.h"
#include "platform/files/posix_file_system.h"
#include "platform/shared/break_monitor.h"
#include "platform/shared/break_request.h"
#include "tests/dos_error_of.h"
#include "tests/ordinary_user.h"
#include "tests/temp_base.h"

namespace {

// A test directory tree and the file services over it. Host paths are
// relative to the tree's root and use "/".
class FileTree {
 public:
  virtual ~FileTree() = default;
  virtual FileSystem& files() = 0;
  virtual void MakeDirectory(const std::string& path) = 0;
  virtual void MakeFile(const std::string& path) = 0;
  virtual void MakeSymlink(const std::string& path, const std::string& target) = 0;
  virtual void MakeFifo(const std::string& path) = 0;
  virtual void SetReadOnly(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // The names of a directory in the host's order, "." and ".." left out.
  virtual std::vector<std::string> EntryNames(const std::string& directory) = 0;
  // Makes the tree's root the current directory; `sub` below it.
  virtual void EnterRoot(const std::string& sub) = 0;
  // Removes the empty directory `path`.
  virtual void RemoveDirectory(const std::string& path) = 0;
  // Puts a link to `target` where directory `path` was.
  virtual void ReplaceByLink(const std::string& path, const std::string& target) = 0;
  // Makes the next listing of `path` meet a refusal to read it.
  virtual void DenyReading(const std::string& path) = 0;
  // Gives the file `path` these contents (made when missing).
  virtual void WriteContents(const std::string& path, const std::string& contents) = 0;
  // Makes the next opening of file `path` for reading meet a refusal.
  virtual void DenyOpening(const std::string& path) = 0;
  // The DOS error number that `step` ends with (0 when it succeeds), taken
  // as an ordinary user takes it, whom permission bits stop.
  virtual int AsOrdinaryUser(const std::function<int()>& step) = 0;

  // The absolute host path of the root, and the same as a DOS path.
  const std::string& root() const { return root_; }
  Text DosRoot() const {
    Text dos = "C:" + root_;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
  }

 protected:
  // The absolute host path of `path`; "" is the root.
  std::string Host(const std::string& path) const {
    return path.empty() ? root_ : root_ + "/" + path;
  }

  std::string root_;
};

class PosixTree : public FileTree {
 public:
  explicit PosixTree(PosixHost::Overlap overlap = PosixHost::Overlap::kOnNetworkFileSystems)
      : overlap_(overlap) {
    root_ = MakeTemporaryDirectory("dupezap-files-XXXXXX");
    // The ordinary user that a test of permissions runs as must reach it.
    if (chmod(root_.c_str(), 0755) != 0) throw std::runtime_error("chmod");
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) throw std::runtime_error("getcwd");
    saved_cwd_ = cwd;
    files_ = MakeFiles();
  }
  ~PosixTree() override {
    if (chdir(saved_cwd_.c_str()) != 0) std::abort();
    for (const std::string& path : denied_) chmod(path.c_str(), 0755);
    std::filesystem::remove_all(root_);
  }

  FileSystem& files() override { return *files_; }
  void MakeDirectory(const std::string& path) override {
    std::filesystem::create_directories(Host(path));
  }
  void MakeFile(const std::string& path) override {
    std::filesystem::create_directories(std::filesystem::path(Host(path)).parent_path());
    std::ofstream(Host(path)) << "x";
    if (!std::filesystem::exists(Host(path))) throw std::runtime_error("cannot make " + path);
  }
  void MakeSymlink(const std::string& path, const std::string& target) override {
    std::filesystem::create_symlink(target, Host(path));
  }
  void MakeFifo(const std::string& path) override {
    if (mkfifo(Host(path).c_str(), 0644) != 0) throw std::runtime_error("mkfifo");
  }
  void SetReadOnly(const std::string& path) override {
    if (chmod(Host(path).c_str(), 0444) != 0) throw std::runtime_error("chmod");
  }
  bool Exists(const std::string& path) override {
    struct stat status;
    return lstat(Host(path).c_str(), &status) == 0;
  }
  std::vector<std::string> EntryNames(const std::string& directory) override {
    std::vector<std::string> names;
    DIR* dir = opendir(Host(directory).c_str());
    if (dir == nullptr) throw std::runtime_error("opendir");
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
  }
  void EnterRoot(const std::string& sub) override {
    if (chdir(Host(sub).c_str()) != 0) throw std::runtime_error("chdir");
    files_ = MakeFiles();  // it takes the working directory when first used
  }
  void RemoveDirectory(const std::string& path) override {
    if (rmdir(Host(path).c_str()) != 0) throw std::runtime_error("rmdir");
  }
  void ReplaceByLink(const std::string& path, const std::string& target) override {
    std::filesystem::rename(Host(path), Host(path + ".moved"));
    MakeSymlink(path, target);
  }
  void DenyReading(const std::string& path) override {
    if (chmod(Host(path).c_str(), 0) != 0) throw std::runtime_error("chmod");
    denied_.push_back(Host(path));
  }
  void WriteContents(const std::string& path, const std::string& contents) override {
    std::ofstream(Host(path), std::ios::binary | std::ios::trunc) << contents;
  }
  void DenyOpening(const std::string& path) override {
    if (chmod(Host(path).c_str(), 0) != 0) throw std::runtime_error("chmod");
  }
  // Root reads every directory: as root, the step runs in a child that
  // becomes an ordinary user first, and its exit code carries the number.
  int AsOrdinaryUser(const std::function<int()>& step) override {
    if (!RunsAsRoot()) return step();
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
      BecomeOrdinaryUser();
      _exit(step());
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
      if (errno != EINTR) throw std::runtime_error("waitpid");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 124) {
      throw std::runtime_error("the step did not run as an ordinary user");
    }
    return WEXITSTATUS(status);
  }

 private:
  std::unique_ptr<FileSystem> MakeFiles() const {
    return std::make_unique<DosFileSystem>(std::make_shared<PosixHost>(overlap_));
  }

  PosixHost::Overlap overlap_;
  std::string saved_cwd_;
  std::unique_ptr<FileSystem> files_;
  std::vector<std::string> denied_;
};

// The real services with the two statuses of a check always made at once,
// on a side thread, as they are on a network file system.
class OverlappingPosixTree : public PosixTree {
 public:
  OverlappingPosixTree() : PosixTree(PosixHost::Overlap::kAlways) {}
};

class MemoryTree : public FileTree {
 public:
  MemoryTree() {
    root_ = "/tmp/dupezap-files-memory";
    files_.MakeDirectory(root_);
  }

  FileSystem& files() override { return files_; }
  void MakeDirectory(const std::string& path) override { files_.MakeDirectory(Host(path)); }
  void MakeFile(const std::string& path) override { files_.MakeFile(Host(path)); }
  void MakeSymlink(const std::string& path, const std::string& target) override {
    files_.MakeSymlink(Host(path), target);
  }
  void MakeFifo(const std::string& path) override { files_.MakeSpecialFile(Host(path)); }
  void SetReadOnly(const std::string& path) override { files_.SetReadOnly(Host(path)); }
  bool Exists(const std::string& path) override { return files_.Exists(Host(path)); }
  std::vector<std::string> EntryNames(const std::string& directory) override {
    return files_.EntryNames(Host(directory));
  }
  void EnterRoot(const std::string& sub) override { files_.SetCurrentDirectory(Host(sub)); }
  void RemoveDirectory(const std::string& path) override { files_.Remove(Host(path)); }
  void ReplaceByLink(const std::string& path, const std::string& target) override {
    files_.Remove(Host(path));
    MakeSymlink(path, target);
  }
  void DenyReading(const std::string&) override {
    files_.FailHostOperation(HostOperation::kReadEntries, 1, EACCES);
  }
  void WriteContents(const std::string& path, const std::string& contents) override {
    if (files_.Exists(Host(path))) {
      files_.WriteFile(Host(path), contents);
    } else {
      files_.MakeFile(Host(path), contents);
    }
  }
  void DenyOpening(const std::string&) override {
    files_.FailHostOperation(HostOperation::kOpenFile, 1, EACCES);
  }
  int AsOrdinaryUser(const std::function<int()>& step) override { return step(); }

 private:
  MemoryFileSystem files_;
};

template <typename Tree>
class FileSystemContractTest : public ::testing::Test {
 protected:
  FileSystem& files() { return tree_.files(); }

  // A DOS path below the tree's root.
  Text Dos(const Text& path) const { return tree_.DosRoot() + "\\" + path; }

  // The directory that `pattern`'s directory part names, held.
  std::shared_ptr<HeldDirectory> Hold(const Text& pattern) {
    return files().HoldDirectory(pattern);
  }

  // The first name of a listing of `pattern` in the directory it names; ""
  // when that directory is missing.
  Text First(const Text& pattern) {
    std::shared_ptr<HeldDirectory> directory = Hold(pattern);
    return directory ? files().ListFirst(directory, pattern) : Text();
  }

  // Every name that a listing of `pattern` gives, ListFirst then ListNext.
  std::vector<Text> ListAll(const Text& pattern) {
    std::vector<Text> names;
    for (Text name = First(pattern); !name.empty(); name = files().ListNext()) {
      names.push_back(name);
    }
    return names;
  }

  // The directory part of a DOS path, held, and the name behind it.
  std::pair<std::shared_ptr<HeldDirectory>, Text> Split(const Text& path) {
    size_t cut = path.find_last_of("\\/");
    if (cut == Text::npos) cut = path.size() >= 2 && path[1] == ':' ? 1 : Text::npos;
    const Text directory = cut == Text::npos ? Text() : path.substr(0, cut + 1);
    return {Hold(directory), path.substr(cut == Text::npos ? 0 : cut + 1)};
  }

  // RemoveFile of the last component of `path` in its directory, held; a
  // removal that succeeds says the name is gone.
  void Remove(const Text& path) {
    auto [directory, name] = Split(path);
    if (!directory) throw DosError(kFileNotFound);
    EXPECT_TRUE(files().RemoveFile(*directory, name)) << path;
  }

  FileState State(const Text& path) {
    auto [directory, name] = Split(path);
    return directory ? files().StateOf(*directory, name) : FileState::kNone;
  }

  // The DOS names of the `wanted` host names of `directory`, in its order.
  std::vector<Text> InHostOrder(const std::string& directory, const std::set<std::string>& wanted) {
    std::vector<Text> names;
    for (const std::string& name : tree_.EntryNames(directory)) {
      if (wanted.contains(name)) names.push_back(name);
    }
    return names;
  }

  void MakeFiles(const std::string& directory, const std::vector<std::string>& names) {
    tree_.MakeDirectory(directory);
    for (const std::string& name : names) tree_.MakeFile(directory + "/" + name);
  }

  Tree tree_;
};

using Trees = ::testing::Types<PosixTree, OverlappingPosixTree, MemoryTree>;
TYPED_TEST_SUITE(FileSystemContractTest, Trees);

// Every name but a hidden one is listed, whatever it holds: characters of
// any script, those that DOS paths kept for themselves, control characters
// and bytes that are not UTF-8.
TYPED_TEST(FileSystemContractTest, ListsTheVisibleOrdinaryFilesInHostOrder) {
  const std::set<std::string> visible = {
      "A.TXT", "b.doc", "README",      "x+y,z;=[1]", "a..b",         "\xc3\xa9t\xc3\xa9.txt",
      "a*b",   "q?",    "back\\slash", "ctl\x01",    "del\x7f",      "quo\"te",
      "lt<",   "gt>",   "pi|pe",       "co:lon",     "\xff\xfe.txt", "\xe2\x82\xac.txt",
      "l’été", "中文",  "line\nfeed"};
  for (const std::string& name : visible) this->tree_.MakeFile("D/" + name);
  this->tree_.MakeFile("D/.hidden");
  this->tree_.MakeFile("D/SUB/INNER.TXT");
  this->tree_.MakeSymlink("D/LINK.TXT", "A.TXT");
  this->tree_.MakeSymlink("D/DIRLINK", "SUB");
  this->tree_.MakeSymlink("D/DANGLING", "NOWHERE");
  this->tree_.MakeFifo("D/FIFO");

  const std::vector<Text> expected = this->InHostOrder("D", visible);
  ASSERT_EQ(expected.size(), visible.size());
  EXPECT_EQ(this->ListAll(this->Dos("D\\*.*")), expected);
  EXPECT_EQ(this->ListAll(this->Dos("D\\")), expected);
  EXPECT_EQ(this->ListAll(this->Dos("D\\*")), expected);
  EXPECT_EQ(this->ListAll(this->Dos("D\\*.*")), expected) << "a second listing, same order";
  EXPECT_EQ(DosErrorOf([&] { this->files().ListNext(); }), kIllegalFunctionCall);
  for (const char* name : {".hidden", "LINK.TXT", "SUB", "DIRLINK", "DANGLING", "FIFO"}) {
    EXPECT_EQ(this->First(this->Dos("D\\") + name), "") << name;
  }
}

TYPED_TEST(FileSystemContractTest, ListNextWithoutARunningListingFails) {
  this->MakeFiles("D", {"A.TXT"});
  EXPECT_EQ(DosErrorOf([&] { this->files().ListNext(); }), kIllegalFunctionCall);
  EXPECT_EQ(this->First(this->Dos("D\\Z*")), "");
  EXPECT_EQ(DosErrorOf([&] { this->files().ListNext(); }), kIllegalFunctionCall);
}

TYPED_TEST(FileSystemContractTest, ListFirstAbandonsTheRunningListing) {
  this->MakeFiles("ONE", {"A1", "A2", "A3"});
  this->MakeFiles("TWO", {"B1", "B2", "B3"});
  const std::vector<Text> two = this->InHostOrder("TWO", {"B1", "B2", "B3"});
  EXPECT_FALSE(this->First(this->Dos("ONE\\*.*")).empty());
  EXPECT_EQ(this->First(this->Dos("TWO\\*.*")), two[0]);
  EXPECT_EQ(this->files().ListNext(), two[1]);
  EXPECT_EQ(this->files().ListNext(), two[2]);
  EXPECT_EQ(this->files().ListNext(), "");
  EXPECT_EQ(DosErrorOf([&] { this->files().ListNext(); }), kIllegalFunctionCall);
}

// Listing objects walk on their own: beside each other, beside the running
// listing of ListFirst and ListNext, and past its start and end; each gives
// what that listing gives, and nothing once it is through.
TYPED_TEST(FileSystemContractTest, ListingObjectsWalkOnTheirOwn) {
  this->MakeFiles("ONE", {"A1", "A2", "A3"});
  this->MakeFiles("TWO", {"B1", "B2"});
  const std::vector<Text> one = this->InHostOrder("ONE", {"A1", "A2", "A3"});
  const std::vector<Text> two = this->InHostOrder("TWO", {"B1", "B2"});
  auto d1 = this->Hold(this->Dos("ONE\\*.*"));
  auto d2 = this->Hold(this->Dos("TWO\\"));
  ASSERT_TRUE(d1 && d2);
  const std::unique_ptr<Listing> first = this->files().List(d1, "*.*");
  const std::unique_ptr<Listing> second = this->files().List(d2, "*");
  EXPECT_EQ(first->Next(), one[0]);
  EXPECT_EQ(this->files().ListFirst(d1, "*.*"), one[0]);
  EXPECT_EQ(second->Next(), two[0]);
  EXPECT_EQ(first->Next(), one[1]);
  EXPECT_EQ(this->files().ListNext(), one[1]);
  EXPECT_EQ(second->Next(), two[1]);
  EXPECT_EQ(second->Next(), std::nullopt);
  EXPECT_EQ(second->Next(), std::nullopt);
  EXPECT_EQ(this->files().ListNext(), one[2]);
  EXPECT_EQ(this->files().ListNext(), "");
  EXPECT_EQ(first->Next(), one[2]);
  EXPECT_EQ(first->Next(), std::nullopt);
  EXPECT_EQ(DosErrorOf([&] { this->files().ListNext(); }), kIllegalFunctionCall);
  EXPECT_EQ(this->files().List(d1, "A2")->Next(), "A2");
  EXPECT_EQ(this->files().List(d1, "NONE")->Next(), std::nullopt);
  const std::unique_ptr<Listing> missing = this->files().List(d1, "Z*");
  EXPECT_EQ(missing->Next(), std::nullopt);
  EXPECT_EQ(missing->Next(), std::nullopt);
}

TYPED_TEST(FileSystemContractTest, RemovalsLeaveTheRunningListingIntact) {
  this->MakeFiles("D", {"N1", "N2", "N3", "N4"});
  this->MakeFiles("E", {"N1", "N2", "N3", "N4"});
  const std::vector<Text> names = this->InHostOrder("D", {"N1", "N2", "N3", "N4"});
  auto d = this->Hold(this->Dos("D\\*.*"));
  auto e = this->Hold(this->Dos("E\\*.*"));
  EXPECT_EQ(this->files().ListFirst(d, "*.*"), names[0]);
  this->files().RemoveFile(*d, names[0]);
  EXPECT_EQ(this->files().ListNext(), names[1]);
  this->files().RemoveFile(*d, names[2]);  // not given yet: no longer given
  this->files().RemoveFile(*e, names[3]);  // another directory's: still given
  EXPECT_EQ(this->files().ListNext(), names[3]);
  EXPECT_EQ(this->files().ListNext(), "");
  EXPECT_EQ(this->InHostOrder("D", {"N1", "N2", "N3", "N4"}),
            (std::vector<Text>{names[1], names[3]}));
}

TYPED_TEST(FileSystemContractTest, AnExactPathListsItsFileUntilItIsRemoved) {
  this->MakeFiles("D", {"A.TXT", "B.TXT"});
  const Text path = this->Dos("D\\A.TXT");
  EXPECT_EQ(this->First(path), "A.TXT");
  EXPECT_EQ(this->files().ListNext(), "");
  this->Remove(path);
  EXPECT_FALSE(this->tree_.Exists("D/A.TXT"));
  EXPECT_TRUE(this->tree_.Exists("D/B.TXT"));
  EXPECT_EQ(this->First(path), "");
  EXPECT_EQ(DosErrorOf([&] { this->files().ListNext(); }), kIllegalFunctionCall);
}

// A name without wildcards stands for one file: the one spelt exactly so,
// else its one case-blind match; with several such matches and none exact,
// for none.
TYPED_TEST(FileSystemContractTest, AnExactNameListsOneFileAndNeverGuesses) {
  this->MakeFiles("ONE", {"A.TXT", "b.txt"});
  this->MakeFiles("TWINS", {"hit.txt", "HIT.TXT", "OTHER"});
  this->tree_.MakeFile("DIRFIRST/x.txt/INNER");
  this->tree_.MakeFile("DIRFIRST/X.TXT");
  const std::pair<Text, std::vector<Text>> cases[] = {
      {"ONE\\a.txt", {"A.TXT"}},       {"ONE\\B.TXT", {"b.txt"}}, {"TWINS\\hit.txt", {"hit.txt"}},
      {"TWINS\\HIT.TXT", {"HIT.TXT"}}, {"TWINS\\Hit.txt", {}},    {"TWINS\\other", {"OTHER"}},
      {"DIRFIRST\\x.txt", {}},  // the exact name is a directory: no other spelling is tried
  };
  for (const auto& [pattern, names] : cases) {
    EXPECT_EQ(this->ListAll(this->Dos(pattern)), names) << pattern;
  }
}

TYPED_TEST(FileSystemContractTest, RemovalsAndStatesTakeTheNameByteForByte) {
  this->MakeFiles("D", {"A.TXT", "b.txt", "a.txt"});
  EXPECT_EQ(DosErrorOf([&] { this->Remove(this->Dos("D\\B.TXT")); }), kFileNotFound);
  EXPECT_EQ(this->State(this->Dos("D\\B.TXT")), FileState::kNone);
  EXPECT_TRUE(this->tree_.Exists("D/b.txt"));
  this->Remove(this->Dos("D\\a.txt"));
  EXPECT_FALSE(this->tree_.Exists("D/a.txt"));
  EXPECT_TRUE(this->tree_.Exists("D/A.TXT"));
  EXPECT_EQ(this->State(this->Dos("D\\A.TXT")), FileState::kWritable);
  EXPECT_EQ(this->State(this->Dos("D\\a.txt")), FileState::kNone);
}

TYPED_TEST(FileSystemContractTest, DirectoriesResolveByExactNameElseByTheOneCaseBlindMatch) {
  this->MakeFiles("Sub", {"IN-Sub"});
  this->MakeFiles("SUB", {"IN-SUB"});
  this->MakeFiles("\xc3\x89t\xc3\xa9", {"IN-ETE"});  // Été
  this->MakeFiles("gone", {"IN-gone"});
  this->MakeFiles("lone", {"IN-lone"});
  this->tree_.MakeSymlink("GONE", "NOWHERE");  // the exact name, but no directory
  const std::pair<Text, std::vector<Text>> cases[] = {
      {"Sub\\*.*", {"IN-Sub"}}, {"SUB\\*.*", {"IN-SUB"}},
      {"sub\\*.*", {}},  // two case-blind matches, neither exact: no guess
      {"sUb\\*.*", {}},         {"ÉTÉ\\*.*", {"IN-ETE"}},
      {"été\\*.*", {"IN-ETE"}}, {"gone\\*.*", {"IN-gone"}},
      {"Gone\\*.*", {}},  // "gone" and the link "GONE" agree with it
      {"GONE\\*.*", {}},        {"LONE\\*.*", {"IN-lone"}},
  };
  for (const auto& [pattern, names] : cases) {
    EXPECT_EQ(this->ListAll(this->Dos(pattern)), names) << pattern;
  }
  this->Remove(this->Dos("SUB\\IN-SUB"));
  EXPECT_FALSE(this->tree_.Exists("SUB/IN-SUB"));
  EXPECT_TRUE(this->tree_.Exists("Sub/IN-Sub"));
}

// A held directory names itself for the host as typed, but for the
// separators, the drive, and a component taken ignoring case, which is
// written as it stands on the host; with links and ".." as the kernel reads
// them, so that the host path leads to the same directory.
TYPED_TEST(FileSystemContractTest, AHeldDirectoryKnowsItsHostPath) {
  this->MakeFiles("Sub", {"IN-Sub"});
  this->MakeFiles("SUB", {"IN-SUB"});
  this->MakeFiles("\xc3\x89t\xc3\xa9/deux", {"IN-deux"});  // Été/deux
  this->MakeFiles("COPIES/2024/PHOTOS", {"P.JPG"});
  this->tree_.MakeSymlink("COPIES/LATEST", "2024/PHOTOS");
  const std::string root = this->tree_.root();
  const std::pair<Text, Text> cases[] = {
      {"Sub\\*.*", "/Sub/"},
      {"SUB/*.*", "/SUB/"},
      {"été\\DEUX\\*.*", "/\xc3\x89t\xc3\xa9/deux/"},
      {".\\Sub\\\\.//*.*", "/./Sub//.//"},
      {"copies\\latest\\..\\*.*", "/COPIES/LATEST/../"},
      {"COPIES\\Latest\\..\\photos\\", "/COPIES/LATEST/../PHOTOS/"},
  };
  for (const auto& [dos_pattern, host_path] : cases) {
    const std::shared_ptr<HeldDirectory> held = this->Hold(this->Dos(dos_pattern));
    ASSERT_NE(held, nullptr) << dos_pattern;
    EXPECT_EQ(held->host_path(), root + host_path) << dos_pattern;
  }
  this->tree_.EnterRoot("Sub");
  EXPECT_EQ(this->Hold("C:*.*")->host_path(), "./");
  EXPECT_EQ(this->Hold("*.*")->host_path(), "./");
  EXPECT_EQ(this->Hold("..\\été\\*.*")->host_path(), "../\xc3\x89t\xc3\xa9/");
  EXPECT_EQ(this->Hold("C:\\")->host_path(), "/");
}

TYPED_TEST(FileSystemContractTest, WildcardsInTheLastComponent) {
  const std::vector<std::string> all = {"A.TXT",  "AB.TXT", "B.TXT", "X.DOC",
                                        "XY.DOC", "README", "a.b.c", "abc.txt"};
  this->MakeFiles("D", all);
  const std::pair<Text, std::set<std::string>> cases[] = {
      {"*.*", {all.begin(), all.end()}},
      {"*", {all.begin(), all.end()}},
      {"A*.TXT", {"A.TXT", "AB.TXT", "abc.txt"}},
      {"a*.txt", {"A.TXT", "AB.TXT", "abc.txt"}},
      {"*.TXT", {"A.TXT", "AB.TXT", "B.TXT", "abc.txt"}},
      {"?.DOC", {"X.DOC"}},
      {"README.*", {"README"}},
      {"A.*", {"A.TXT", "a.b.c"}},
      {"*.C", {"a.b.c"}},
      {"Z*", {}},
  };
  for (const auto& [pattern, names] : cases) {
    EXPECT_EQ(this->ListAll(this->Dos("D\\" + pattern)), this->InHostOrder("D", names)) << pattern;
  }
}

TYPED_TEST(FileSystemContractTest, AMissingDirectoryIsNotHeld) {
  this->MakeFiles("D", {"A.TXT", "?"});
  for (const char* pattern : {"NOPE\\*.*", "NOPE\\A.TXT", "D\\A.TXT\\*.*", "D?\\*.*", "*\\*.*",
                              "NOPE\\", "D\\..\\NOPE\\A.TXT"}) {
    EXPECT_EQ(this->Hold(this->Dos(pattern)), nullptr) << pattern;
  }
  this->MakeFiles("NOPE", {"A.TXT"});  // a directory not there before is found once made
  EXPECT_EQ(this->ListAll(this->Dos("NOPE\\*.*")), std::vector<Text>{"A.TXT"});
}

// A directory removed once held lists nothing more, as an empty one would.
TYPED_TEST(FileSystemContractTest, ADirectoryRemovedAfterItWasHeldListsNothing) {
  this->tree_.MakeDirectory("D");
  auto held = this->Hold(this->Dos("D\\*.*"));
  ASSERT_TRUE(held);
  this->tree_.RemoveDirectory("D");
  EXPECT_EQ(this->files().ListFirst(held, "*.*"), "");
  EXPECT_EQ(this->files().StateOf(*held, "A"), FileState::kNone);
}

// What stands at the path later is never looked at: the held directory is
// listed and acted on, even under the name of another.
TYPED_TEST(FileSystemContractTest, AHeldDirectoryStaysThatDirectory) {
  this->MakeFiles("DEL", {"A.TXT", "B.TXT"});
  this->MakeFiles("REF", {"A.TXT", "B.TXT"});
  auto held = this->Hold(this->Dos("DEL\\*.*"));
  ASSERT_TRUE(held);
  this->tree_.ReplaceByLink("DEL", "REF");
  EXPECT_EQ(this->files().ListFirst(held, this->Dos("DEL\\*.*")).empty(), false);
  EXPECT_TRUE(this->files().RemoveFile(*held, "A.TXT"));
  EXPECT_TRUE(this->tree_.Exists("REF/A.TXT"));
  EXPECT_EQ(this->files().StateOf(*held, "A.TXT"), FileState::kNone);
  EXPECT_EQ(this->files().StateOf(*held, "B.TXT"), FileState::kWritable);
  EXPECT_FALSE(SameFile(this->Hold(this->Dos("DEL\\*.*"))->identity(), held->identity()));
}

TYPED_TEST(FileSystemContractTest, StatesTellReadOnlyFiles) {
  this->MakeFiles("D", {"RO.TXT", "RW.TXT"});
  this->tree_.SetReadOnly("D/RO.TXT");
  EXPECT_EQ(this->ListAll(this->Dos("D\\RO.TXT")), std::vector<Text>{"RO.TXT"});
  EXPECT_EQ(this->State(this->Dos("D\\RO.TXT")), FileState::kReadOnly);
  EXPECT_EQ(this->State(this->Dos("D\\RW.TXT")), FileState::kWritable);
}

// Only a visible ordinary file has a state; a removal takes the entry of that
// name itself, never a link's target, and never a directory. A "*" or "?" in
// a name is no wildcard there.
TYPED_TEST(FileSystemContractTest, OnlyOrdinaryFilesHaveAStateAndRemovalsFollowNoLink) {
  this->MakeFiles("D", {"A.TXT", ".hidden", "a*b", "aXb", "q?", "qx"});
  this->tree_.MakeFile("D/SUB/IN");
  this->tree_.MakeSymlink("D/LINK", "A.TXT");
  this->tree_.MakeFifo("D/FIFO");
  auto held = this->Hold(this->Dos("D\\"));
  for (const char* name : {"NOPE", "SUB", "LINK", "FIFO", ".hidden", "*.*", "a*", "", ".", ".."}) {
    EXPECT_EQ(this->files().StateOf(*held, name), FileState::kNone) << name;
  }
  for (const char* name : {"NOPE", "SUB", ".hidden", "*.*", "a*", "", ".", ".."}) {
    EXPECT_EQ(DosErrorOf([&] { this->files().RemoveFile(*held, name); }), kFileNotFound) << name;
  }
  EXPECT_EQ(DosErrorOf([&] { this->Remove(this->Dos("NOPE\\A.TXT")); }), kFileNotFound);
  this->files().RemoveFile(*held, "LINK");
  EXPECT_FALSE(this->tree_.Exists("D/LINK"));
  for (const char* name : {"a*b", "q?"}) {
    EXPECT_EQ(this->files().StateOf(*held, name), FileState::kWritable) << name;
    this->files().RemoveFile(*held, name);
    EXPECT_FALSE(this->tree_.Exists(std::string("D/") + name)) << name;
  }
  for (const std::string name : {"A.TXT", ".hidden", "aXb", "qx", "SUB/IN", "FIFO"}) {
    EXPECT_TRUE(this->tree_.Exists("D/" + name)) << name;
  }
}

// Names are the host's bytes, UTF-8 or not: matched case-blind by
// characters, removed by their bytes.
TYPED_TEST(FileSystemContractTest, NamesAreTheHostsBytes) {
  const std::set<std::string> names = {"\xc3\xa9t\xc3\xa9.txt", "\xff\xfe.txt", "caf\xe9"};
  this->MakeFiles("D", {names.begin(), names.end()});
  EXPECT_EQ(this->ListAll(this->Dos("D\\*.*")), this->InHostOrder("D", names));
  EXPECT_EQ(this->ListAll(this->Dos("D\\ÉTÉ.TXT")), std::vector<Text>{"été.txt"});
  EXPECT_EQ(this->ListAll(this->Dos("D\\é*")), std::vector<Text>{"été.txt"});
  EXPECT_EQ(this->ListAll(this->Dos("D\\\xff?.TXT")), std::vector<Text>{"\xff\xfe.txt"});
  EXPECT_EQ(this->ListAll(this->Dos("D\\CAF\xe9")), std::vector<Text>{"caf\xe9"});
  this->Remove(this->Dos("D\\été.txt"));
  this->Remove(this->Dos("D\\\xff\xfe.txt"));
  EXPECT_FALSE(this->tree_.Exists("D/\xc3\xa9t\xc3\xa9.txt"));
  EXPECT_FALSE(this->tree_.Exists("D/\xff\xfe.txt"));
  EXPECT_TRUE(this->tree_.Exists("D/caf\xe9"));
}

TYPED_TEST(FileSystemContractTest, AbsoluteAndRelativePathsMeetTheSameFile) {
  this->MakeFiles("D", {"A.TXT"});
  this->tree_.EnterRoot("");
  const Text root = this->tree_.DosRoot();
  Text slashed = root.substr(2);
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  for (const Text& path :
       {root + "\\D\\A.TXT", "c" + root.substr(1) + "\\D\\A.TXT", root.substr(2) + "\\D\\A.TXT",
        slashed + "/D/A.TXT", slashed + "//D\\/A.TXT", Text("D\\A.TXT"), Text("C:D\\A.TXT"),
        Text("c:D/A.TXT"), Text(".\\D\\.\\A.TXT"), Text("D\\..\\D\\A.TXT")}) {
    EXPECT_EQ(this->ListAll(path), std::vector<Text>{"A.TXT"}) << path;
  }
  this->tree_.EnterRoot("D");
  EXPECT_EQ(this->ListAll("A.TXT"), std::vector<Text>{"A.TXT"});
  EXPECT_EQ(this->ListAll("C:*.*"), std::vector<Text>{"A.TXT"});
  EXPECT_EQ(this->ListAll("..\\D\\A.TXT"), std::vector<Text>{"A.TXT"});
  this->Remove("C:A.TXT");
  EXPECT_FALSE(this->tree_.Exists("D/A.TXT"));
}

// A path is read as the kernel reads it: each ".." is the parent of the
// directory that the components before it reach, which after a link is the
// parent of its target, while a component that names nothing, or no
// directory, ends the path there. Each component is still looked up as typed
// first, then case-blind.
TYPED_TEST(FileSystemContractTest, ADotDotIsTheParentOfTheDirectoryReached) {
  this->MakeFiles("COPIES", {"X.JPG"});
  this->MakeFiles("COPIES/2024", {"Y.JPG"});
  this->MakeFiles("COPIES/2024/PHOTOS", {"P.JPG"});
  this->tree_.MakeSymlink("COPIES/LATEST", "2024/PHOTOS");
  this->tree_.MakeSymlink("ABSOLUTE", this->tree_.root() + "/COPIES/2024/PHOTOS");
  this->tree_.MakeSymlink("LOOP", "LOOP");
  this->tree_.MakeSymlink("COPIES/NEXT", "LATEST/..");
  const std::pair<Text, std::vector<Text>> listed[] = {
      {"COPIES\\LATEST\\..\\*.*", {"Y.JPG"}},
      {"COPIES\\LATEST\\..\\..\\*.*", {"X.JPG"}},
      {"copies\\latest\\..\\y.jpg", {"Y.JPG"}},
      {"ABSOLUTE\\..\\*.*", {"Y.JPG"}},
      {"ABSOLUTE\\..\\..\\X.JPG", {"X.JPG"}},
      {"COPIES\\NEXT\\*.*", {"Y.JPG"}},
      {"COPIES\\LATEST\\..\\PHOTOS\\..\\..\\LATEST\\*.*", {"P.JPG"}},
  };
  for (const auto& [dos_pattern, names] : listed) {
    EXPECT_EQ(this->ListAll(this->Dos(dos_pattern)), names) << dos_pattern;
  }
  EXPECT_TRUE(SameInode(this->Hold(this->Dos("COPIES\\LATEST\\..\\"))->identity(),
                        this->Hold(this->Dos("COPIES\\2024\\"))->identity()));
  for (const char* pattern : {"NOPE\\..\\COPIES\\*.*", "COPIES\\X.JPG\\..\\*.*", "LOOP\\*.*",
                              "LOOP\\..\\*.*", "COPIES\\LATEST\\P.JPG\\..\\*.*"}) {
    EXPECT_EQ(this->Hold(this->Dos(pattern)), nullptr) << pattern;
  }
}

TYPED_TEST(FileSystemContractTest, ClimbingAboveTheRootIsMalformed) {
  this->tree_.EnterRoot("");
  // As many ".." as the tree's root is deep climb to C:\, one more above it.
  const std::string& root = this->tree_.root();
  Text to_the_top;
  for (auto n = std::count(root.begin(), root.end(), '/'); n > 0; --n) to_the_top += "..\\";
  EXPECT_EQ(DosErrorOf([&] { this->Hold(to_the_top + "..\\*.*"); }), kBadFileName);
  EXPECT_EQ(DosErrorOf([&] { this->Hold(to_the_top + "..\\A"); }), kBadFileName);
  EXPECT_EQ(DosErrorOf([&] { this->Hold("C:\\..\\*.*"); }), kBadFileName);
  EXPECT_EQ(DosErrorOf([&] { this->Hold("\\..\\"); }), kBadFileName);
  EXPECT_EQ(DosErrorOf([&] { this->Hold(this->tree_.DosRoot() + "\\" + to_the_top + "..\\*.*"); }),
            kBadFileName);
  EXPECT_EQ(DosErrorOf([&] { this->Hold(this->tree_.DosRoot() + "\\" + to_the_top + "*.*"); }), 0);
  EXPECT_EQ(DosErrorOf([&] { this->Hold(to_the_top + "NOPE\\*.*"); }), 0);
}

// Only what can name nothing on the host is malformed; ":", "<", ">", "|",
// '"' and control characters are parts of names like any other.
TYPED_TEST(FileSystemContractTest, MalformedPathsAndOtherDrivesAreNotHeld) {
  this->MakeFiles("D", {"A.TXT"});
  this->MakeFiles("A|B<C>D:E\"F\tG", {"IN"});
  const std::pair<Text, int> cases[] = {
      {"D:\\A.TXT", kDeviceUnavailable},
      {"a:*.*", kDeviceUnavailable},
      {this->Dos(Text(256, 'X')), kBadFileName},
      {this->Dos(Text("D\\A\0B", 5)), kBadFileName},
  };
  for (const auto& [dos_path, number] : cases) {
    const Text& path = dos_path;  // a lambda may not capture a structured binding in clang 14
    EXPECT_EQ(DosErrorOf([&] { this->Hold(path); }), number) << path;
  }
  EXPECT_EQ(this->ListAll(this->Dos("D\\+,;=[].*")), std::vector<Text>{});
  EXPECT_EQ(this->ListAll(this->Dos("a|b<c>d:e\"f\tg\\*.*")), std::vector<Text>{"IN"});
}

TYPED_TEST(FileSystemContractTest, AnUnreadableDirectoryFailsItsListing) {
  this->MakeFiles("D", {"A.TXT"});
  this->tree_.DenyReading("D");
  EXPECT_EQ(this->tree_.AsOrdinaryUser(
                [&] { return DosErrorOf([&] { this->First(this->Dos("D\\*.*")); }); }),
            kPermissionDenied);
}

TYPED_TEST(FileSystemContractTest, IdentifiesDirectoriesWhateverTheSpelling) {
  this->MakeFiles("DIR", {"A.TXT"});
  this->MakeFiles("OTHER", {"A.TXT"});
  this->tree_.MakeSymlink("LINK", "DIR");
  auto identity = [&](const Text& pattern) { return this->Hold(this->Dos(pattern))->identity(); };
  const FileIdentity dir = identity("DIR\\*.*");
  EXPECT_TRUE(SameInode(identity("dir\\"), dir));
  EXPECT_TRUE(SameInode(identity("LINK\\*.*"), dir));
  EXPECT_TRUE(SameInode(identity("OTHER\\..\\DIR\\A.TXT"), dir));
  EXPECT_FALSE(SameFile(identity("OTHER\\*.*"), dir));
  EXPECT_TRUE(SameInode(identity("DIR"), identity("OTHER\\..")));
}

// flock's rules: shared locks agree with each other, an exclusive one with
// none, and a lock goes with its held directory.
TYPED_TEST(FileSystemContractTest, LocksNeverWaitAndGoWithTheirHolder) {
  this->tree_.MakeDirectory("D");
  auto lock = [&](const std::shared_ptr<HeldDirectory>& held, DirectoryLock kind) {
    return this->files().LockDirectory(*held, kind);
  };
  using enum DirectoryLock;
  auto first = this->Hold(this->Dos("D\\*.*"));
  auto second = this->Hold(this->Dos("D\\*.*"));
  EXPECT_TRUE(lock(first, kShared));
  EXPECT_TRUE(lock(second, kShared));
  auto third = this->Hold(this->Dos("D\\*.*"));
  EXPECT_FALSE(lock(third, kExclusive));
  first.reset();
  second.reset();
  EXPECT_TRUE(lock(third, kExclusive));
  auto fourth = this->Hold(this->Dos("D\\*.*"));
  EXPECT_FALSE(lock(fourth, kShared));
  EXPECT_FALSE(lock(fourth, kExclusive));
  third.reset();
  EXPECT_TRUE(lock(fourth, kExclusive));
}

// A subdirectory opens from its held parent by its very name, as a
// directory and never through a link, and its ".." is that parent.
TYPED_TEST(FileSystemContractTest, SubdirectoriesOpenByTheirVeryNameAndNoLink) {
  this->MakeFiles("D/SUB", {"A.TXT"});
  this->MakeFiles("D/.HID", {"A.TXT"});
  this->tree_.MakeFile("D/FILE");
  this->tree_.MakeSymlink("D/LINK", "SUB");
  const std::shared_ptr<HeldDirectory> parent = this->Hold(this->Dos("D\\*.*"));
  auto open = [&](const char* name, bool same_mount) {
    return this->files().OpenSubdirectory(*parent, name, same_mount);
  };
  for (bool same_mount : {false, true}) {
    const OpenedSubdirectory sub = open("SUB", same_mount);
    ASSERT_EQ(sub.outcome, SubdirectoryOutcome::kOpened);
    EXPECT_TRUE(
        SameInode(sub.directory->identity(), this->Hold(this->Dos("D\\SUB\\"))->identity()));
    for (const char* none : {"LINK", "FILE", "MISSING", ".HID", "sub"}) {
      const OpenedSubdirectory opened = open(none, same_mount);
      EXPECT_EQ(opened.outcome, SubdirectoryOutcome::kNone) << none;
      EXPECT_EQ(opened.directory, nullptr) << none;
    }
    const std::shared_ptr<HeldDirectory> back = this->files().OpenParent(*sub.directory);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SameInode(back->identity(), parent->identity()));
    EXPECT_EQ(this->files().LockSubdirectory(*sub.directory, DirectoryLock::kExclusive),
              LockOutcome::kLocked);
    const OpenedSubdirectory again = open("SUB", same_mount);
    EXPECT_EQ(this->files().LockSubdirectory(*again.directory, DirectoryLock::kShared),
              LockOutcome::kHeld);
  }
}

// The listing of the files hands over, as it reads, the visible names that
// may be subdirectories: never a link, a file or a hidden one.
TYPED_TEST(FileSystemContractTest, AListingOfFilesHandsOverTheSubdirectories) {
  this->MakeFiles("D", {"A.TXT", "B"});
  this->MakeFiles("D/SUB", {"INNER.TXT"});
  this->MakeFiles("D/OTHER", {});
  this->MakeFiles("D/.HID", {});
  this->tree_.MakeSymlink("D/LINK", "SUB");
  struct Names : SubdirectorySink {
    void Add(std::string_view name) override { names.emplace_back(name); }
    std::vector<Text> names;
  } subdirectories;
  const std::shared_ptr<HeldDirectory> directory = this->Hold(this->Dos("D\\*.*"));
  const std::unique_ptr<Listing> listing =
      this->files().ListWithSubdirectories(directory, "*.*", subdirectories);
  std::vector<Text> files;
  while (std::optional<Text> name = listing->Next()) files.push_back(*name);
  EXPECT_EQ(files, this->InHostOrder("D", {"A.TXT", "B"}));
  EXPECT_EQ(subdirectories.names, this->InHostOrder("D", {"SUB", "OTHER"}));
}

// A break request waiting is acted on at the next service call, before the
// call does anything.
TYPED_TEST(FileSystemContractTest, EveryCallIsACheckPointForABreak) {
  this->MakeFiles("D", {"A"});
  auto held = this->Hold(this->Dos("D\\*.*"));
  const std::vector<std::function<void()>> calls = {
      [&] { this->files().HoldDirectory(this->Dos("D\\*.*")); },
      [&] { this->files().ListFirst(held, "*.*"); },
      [&] { this->files().ListNext(); },
      [&] { this->files().RemoveFile(*held, "A"); },
      [&] { this->files().StateOf(*held, "A"); },
      [&] { this->files().LockDirectory(*held, DirectoryLock::kShared); },
      [&] { this->files().OpenForReading(*held, "A"); }};
  for (const auto& call : calls) {
    RequestBreak(SIGINT);
    EXPECT_THROW(call(), BreakRequest);
    EXPECT_EQ(PendingBreak(), 0);
  }
  EXPECT_TRUE(this->tree_.Exists("D/A"));
}

// Only an ordinary visible file of exactly that name has a state: not its
// case twin, nor a link, a directory or a hidden file of that name.
TYPED_TEST(FileSystemContractTest, TheStateOfTheVeryNameOfAnOrdinaryFile) {
  this->MakeFiles("D", {"A.TXT", "b.txt", ".hidden"});
  this->tree_.MakeFile("D/SUB/X");
  this->tree_.MakeSymlink("D/LINK", "A.TXT");
  auto held = this->Hold(this->Dos("d\\"));  // the directory case-blind
  ASSERT_TRUE(held);
  // Between two names of a running listing, which it leaves alone.
  const std::vector<Text> order = this->InHostOrder("D", {"A.TXT", "b.txt"});
  EXPECT_EQ(this->files().ListFirst(held, "*.*"), order[0]);
  EXPECT_EQ(this->files().StateOf(*held, "A.TXT"), FileState::kWritable);
  EXPECT_EQ(this->files().ListNext(), order[1]);
  EXPECT_EQ(this->files().StateOf(*held, "b.txt"), FileState::kWritable);
  for (const char* other : {"a.txt", "B.TXT", "LINK", "SUB", ".hidden", "NONE", "A*.TXT"}) {
    EXPECT_EQ(this->files().StateOf(*held, other), FileState::kNone) << other;
  }
  this->files().RemoveFile(*held, "A.TXT");
  EXPECT_EQ(this->files().StateOf(*held, "A.TXT"), FileState::kNone);
}

// The statuses of one name in two directories, asked together, are what two
// status calls give, the second only when the first names an ordinary file;
// a name of no ordinary file in either costs no failure.
TYPED_TEST(FileSystemContractTest, TwoStatusesAskedTogetherAreTheTwoStatuses) {
  this->MakeFiles("DEL", {"BOTH", "RO", "ONLYDEL", "TODIR", ".HID"});
  this->MakeFiles("REF", {"BOTH", "RO", "ONLYREF", "DIR", "LINK", "FIFO", ".HID"});
  this->tree_.SetReadOnly("DEL/RO");
  this->tree_.MakeDirectory("DEL/DIR");
  this->tree_.MakeSymlink("DEL/LINK", "BOTH");
  this->tree_.MakeFifo("DEL/FIFO");
  this->tree_.MakeDirectory("REF/TODIR");
  auto del = this->Hold(this->Dos("DEL\\*.*"));
  auto ref = this->Hold(this->Dos("REF\\*.*"));
  ASSERT_TRUE(del && ref);
  for (const char* name :
       {"BOTH", "RO", "ONLYDEL", "ONLYREF", "DIR", "LINK", "FIFO", "TODIR", ".HID", "NONE"}) {
    const FileStatus in_del = this->files().StatusOf(*del, name);
    const FileStatus in_ref =
        in_del.state == FileState::kNone ? FileStatus{} : this->files().StatusOf(*ref, name);
    for (int round = 0; round < 2; ++round) {
      const auto [first, second] = this->files().StatusesOf(*del, *ref, name);
      EXPECT_EQ(first.state, in_del.state) << name;
      EXPECT_EQ(second.state, in_ref.state) << name;
      EXPECT_TRUE(SameFile(first.identity, in_del.identity)) << name;
      EXPECT_TRUE(SameFile(second.identity, in_ref.identity)) << name;
    }
  }
  EXPECT_EQ(this->files().StatusesOf(*del, *ref, "BOTH").first.state, FileState::kWritable);
  EXPECT_EQ(this->files().StatusesOf(*del, *ref, "RO").first.state, FileState::kReadOnly);
  EXPECT_EQ(this->files().StatusesOf(*del, *ref, "ONLYDEL").second.state, FileState::kNone);
}

// A file opened for reading is the file its name names in the held
// directory, with the status that the state call gives it, and gives its
// bytes in order, in pieces of the size asked, then the end; every read is
// a check point for a break.
TYPED_TEST(FileSystemContractTest, OpensTheVeryFileForReadingItsBytes) {
  this->tree_.MakeDirectory("D");
  this->tree_.WriteContents("D/A", "contents of a");
  auto held = this->Hold(this->Dos("D\\*.*"));
  const FileStatus status = this->files().StatusOf(*held, "A");
  OpenedFile opened = this->files().OpenForReading(*held, "A");
  ASSERT_EQ(opened.outcome, OpenOutcome::kOpened);
  EXPECT_EQ(opened.status.state, FileState::kWritable);
  EXPECT_TRUE(SameInode(opened.status.identity, status.identity));
  EXPECT_EQ(opened.status.identity.size, 13u);
  EXPECT_EQ(opened.status.identity.size, status.identity.size);
  EXPECT_EQ(opened.status.identity.modification_nanoseconds,
            status.identity.modification_nanoseconds);
  std::string read;
  char buffer[5];
  for (std::optional<size_t> got; (got = opened.reader->Read(buffer, sizeof buffer)) && *got > 0;) {
    EXPECT_LE(*got, sizeof buffer);
    read.append(buffer, *got);
  }
  EXPECT_EQ(read, "contents of a");
  EXPECT_EQ(opened.reader->Read(buffer, sizeof buffer), std::optional<size_t>(0));
  RequestBreak(SIGINT);
  EXPECT_THROW(opened.reader->Read(buffer, sizeof buffer), BreakRequest);
  EXPECT_EQ(PendingBreak(), 0);
}

// Only an ordinary visible file of exactly that name opens: a link is not
// followed, and a directory, a pipe (never waited on), a hidden file, a case
// twin or nothing is no file to read.
TYPED_TEST(FileSystemContractTest, OnlyAnOrdinaryFileOfThatNameOpens) {
  this->MakeFiles("D", {"A", ".hidden"});
  this->tree_.MakeFile("D/SUB/X");
  this->tree_.MakeSymlink("D/LINK", "A");
  this->tree_.MakeFifo("D/PIPE");
  auto held = this->Hold(this->Dos("D\\*.*"));
  for (const char* other : {"LINK", "SUB", "PIPE", ".hidden", "a", "NONE"}) {
    const OpenedFile opened = this->files().OpenForReading(*held, other);
    EXPECT_EQ(opened.outcome, OpenOutcome::kGone) << other;
    EXPECT_FALSE(opened.reader) << other;
  }
  EXPECT_EQ(this->files().OpenForReading(*held, "A").outcome, OpenOutcome::kOpened);
}

// A file that the user may not read is an outcome, not a failure.
TYPED_TEST(FileSystemContractTest, AFileThatMayNotBeReadIsUnreadable) {
  this->tree_.MakeDirectory("D");
  this->tree_.WriteContents("D/A", "secret");
  auto held = this->Hold(this->Dos("D\\*.*"));
  this->tree_.DenyOpening("D/A");
  EXPECT_EQ(this->tree_.AsOrdinaryUser(
                [&] { return static_cast<int>(this->files().OpenForReading(*held, "A").outcome); }),
            static_cast<int>(OpenOutcome::kUnreadable));
}

// Reading a file to compare it leaves its access time as it was.
TEST(PosixFileReading, KeepsTheAccessTime) {
  const std::string root = MakeTemporaryDirectory("dupezap-read-XXXXXX");
  const std::string path = root + "/A";
  std::ofstream(path) << "contents";
  const timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old_times, 0), 0);
  {
    std::unique_ptr<FileSystem> files = MakePosixFileSystem();
    auto held = files->HoldDirectory("C:" + root + "/*.*");
    ASSERT_TRUE(held);
    OpenedFile opened = files->OpenForReading(*held, "A");
    ASSERT_EQ(opened.outcome, OpenOutcome::kOpened);
    char buffer[64];
    EXPECT_EQ(opened.reader->Read(buffer, sizeof buffer), std::optional<size_t>(8));
  }
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_atim.tv_sec, 1000000000);
  std::filesystem::remove_all(root);
}

}  // namespace
