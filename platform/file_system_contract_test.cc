// One set of tests that the real file services, on temporary directories,
// and the in-memory double must both pass.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <functional>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/break_monitor.h"
#include "platform/break_request.h"
#include "platform/cp850_codec.h"
#include "platform/dos_error_of.h"
#include "platform/memory_file_system.h"
#include "platform/posix_file_system.h"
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
  // The DOS error number that `step` ends with (0 when it succeeds), taken
  // as an ordinary user takes it, whom permission bits stop.
  virtual int AsOrdinaryUser(const std::function<int()>& step) = 0;

  // The absolute host path of the root, and the same as a DOS path.
  const std::string& root() const { return root_; }
  // A root of "/tmp/x" becomes "C:\tmp\x": the host's root is the root of drive C:, the only drive
  // there is.
  Text DosRoot() const {
    Text dos = "C:" + root_;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
  }

 protected:
  // The absolute host path of `path`; "" is the root.
  std::string Host(const std::string& path) const { return path.empty() ? root_ : root_ + "/" + path; }

  // Set by the derived constructor to an absolute path; Host and Dos put the separator behind it
  // themselves.
  std::string root_;
};

// Runs the real file services over a temporary directory of its own, which the destructor removes
// with all it holds. Tests may move the working directory, which belongs to the whole process, so
// the constructor saves it and the destructor goes back to it.
class PosixTree : public FileTree {
 public:
  PosixTree() {
    root_ = MakeTemporaryDirectory("dupezap-files-XXXXXX");
    // The ordinary user that a test of permissions runs as must reach it.
    if (chmod(root_.c_str(), 0755) != 0) throw std::runtime_error("chmod");
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) throw std::runtime_error("getcwd");
    saved_cwd_ = cwd;
    files_ = MakePosixFileSystem();
  }
  ~PosixTree() override {
    // The working directory must leave the tree before the tree is removed, and later tests in the
    // same process need the old one. A destructor must not throw, hence the abort.
    if (chdir(saved_cwd_.c_str()) != 0) std::abort();
    // An ordinary user cannot look into a directory of mode 0, so remove_all would fail on it
    // unless its permissions come back first.
    for (const std::string& path : denied_) chmod(path.c_str(), 0755);
    std::filesystem::remove_all(root_);
  }

  FileSystem& files() override { return *files_; }
  void MakeDirectory(const std::string& path) override {
    std::filesystem::create_directories(Host(path));
  }
  void MakeFile(const std::string& path) override {
    // Missing parents are made on the way, so "D/SUB/INNER.TXT" alone also creates D and D/SUB.
    std::filesystem::create_directories(std::filesystem::path(Host(path)).parent_path());
    std::ofstream(Host(path)) << "x";
    // An output stream does not throw by default when it cannot open its file, so a name that the
    // host refuses is caught here.
    if (!std::filesystem::exists(Host(path))) throw std::runtime_error("cannot make " + path);
  }
  void MakeSymlink(const std::string& path, const std::string& target) override {
    // The target is stored as written: a relative one is looked up from the link's own directory,
    // and it need not exist, which is how the tests make dangling links.
    std::filesystem::create_symlink(target, Host(path));
  }
  void MakeFifo(const std::string& path) override {
    if (mkfifo(Host(path).c_str(), 0644) != 0) throw std::runtime_error("mkfifo");
  }
  void SetReadOnly(const std::string& path) override {
    // Mode 0444 takes away the owner's write bit, which is what DosFileSystem::DeleteFiles looks
    // at. The host would not refuse by itself, since removing an entry depends on the permissions
    // of its directory.
    if (chmod(Host(path).c_str(), 0444) != 0) throw std::runtime_error("chmod");
  }
  bool Exists(const std::string& path) override {
    struct stat status;
    // lstat looks at the entry itself, so a dangling link exists and a link is not mistaken for
    // its target.
    return lstat(Host(path).c_str(), &status) == 0;
  }
  std::vector<std::string> EntryNames(const std::string& directory) override {
    // Left in the order readdir gives, never sorted, because the tests compare listings with this
    // very order.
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
    files_ = MakePosixFileSystem();  // it takes the working directory when first used
  }
  void RemoveDirectory(const std::string& path) override {
    if (rmdir(Host(path).c_str()) != 0) throw std::runtime_error("rmdir");
  }
  void ReplaceByLink(const std::string& path, const std::string& target) override {
    // The directory is renamed, not removed, so a handle opened on it earlier still leads to its
    // files, now under "DEL.moved" for "DEL".
    std::filesystem::rename(Host(path), Host(path + ".moved"));
    MakeSymlink(path, target);
  }
  void DenyReading(const std::string& path) override {
    if (chmod(Host(path).c_str(), 0) != 0) throw std::runtime_error("chmod");
    denied_.push_back(Host(path));
  }
  // Root reads every directory: as root, the step runs in a child that
  // becomes an ordinary user first, and its exit code carries the number.
  int AsOrdinaryUser(const std::function<int()>& step) override {
    if (!RunsAsRoot()) return step();
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
      BecomeOrdinaryUser();
      // _exit ends the child here. If it returned instead, the rest of the test and its teardown
      // would run a second time in the child and remove the tree that the parent still uses. An
      // exit code carries only 8 bits, so the number must be below 256.
      _exit(step());
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
      // A signal can interrupt the wait before the child has ended; only that case is tried again.
      if (errno != EINTR) throw std::runtime_error("waitpid");
    }
    // A child killed by a signal has no exit code, and 124 is set aside to mean that the step did
    // not run, so a step cannot report 124 as its own number.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 124) {
      throw std::runtime_error("the step did not run as an ordinary user");
    }
    return WEXITSTATUS(status);
  }

 private:
  std::string saved_cwd_;
  std::unique_ptr<FileSystem> files_;
  std::vector<std::string> denied_;
};

// Holds the in-memory double under a made-up root. Paths go through Host as they do in PosixTree,
// so the double sees full host paths and a test can build its DOS paths the same way for both
// trees.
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
    // Nothing is kept under a ".moved" name here, unlike in PosixTree, so a test meant for both
    // trees cannot look for one.
    files_.Remove(Host(path));
    MakeSymlink(path, target);
  }
  void DenyReading(const std::string&) override {
    // The path is not used: the refusal is tied to the reading of entries, not to one directory,
    // so a test should list the denied directory before it lists another.
    files_.FailHostOperation(HostOperation::kReadEntries, 1, EACCES);
  }
  // The refusal is planned in the double and does not come from permission bits, so the step can
  // run in place, whoever the user is.
  int AsOrdinaryUser(const std::function<int()>& step) override { return step(); }

 private:
  MemoryFileSystem files_;
};

// Typed tests run once for each type in Trees, and each run gets a new fixture and so a new tree,
// which keeps files and a running listing from passing between tests. The base class depends on
// the type parameter, so test bodies must reach its members through "this->".
template <typename Tree>
class FileSystemContractTest : public ::testing::Test {
 protected:
  FileSystem& files() { return tree_.files(); }

  // A DOS path below the tree's root.
  Text Dos(const Text& path) const { return tree_.DosRoot() + "\\" + path; }

  // Every name that a listing of `pattern` gives, ListFirst then ListNext.
  std::vector<Text> ListAll(const Text& pattern) {
    std::vector<Text> names;
    // The loop stops at the empty text, which has already ended the listing; one more ListNext
    // would fail with DosError 5.
    for (Text name = files().ListFirst(pattern); !name.empty(); name = files().ListNext()) {
      names.push_back(name);
    }
    return names;
  }

  // The DOS names of the `wanted` host names of `directory`, in its order.
  std::vector<Text> InHostOrder(const std::string& directory, const std::set<std::string>& wanted) {
    // A wanted name that the directory lacks is simply left out, so after deletions the result
    // also tells which files remain. Wanted names need a form in code page 850, since the
    // conversion is used without a check.
    std::vector<Text> names;
    for (const std::string& name : tree_.EntryNames(directory)) {
      if (wanted.contains(name)) names.push_back(*Utf8ToCp850(name));
    }
    return names;
  }

  void MakeFiles(const std::string& directory, const std::vector<std::string>& names) {
    tree_.MakeDirectory(directory);
    for (const std::string& name : names) tree_.MakeFile(directory + "/" + name);
  }

  Tree tree_;
};

using Trees = ::testing::Types<PosixTree, MemoryTree>;
TYPED_TEST_SUITE(FileSystemContractTest, Trees);

TYPED_TEST(FileSystemContractTest, ListsTheVisibleOrdinaryFilesInHostOrder) {
  const std::set<std::string> visible = {"A.TXT", "b.doc", "README", "x+y,z;=[1]", "a..b",
                                         "\xc3\xa9t\xc3\xa9.txt"};
  for (const std::string& name : visible) this->tree_.MakeFile("D/" + name);
  // These are real files that a listing must pass over: a leading dot, wildcard and separator
  // characters, control characters, characters that make a DOS path malformed, bytes that are not
  // UTF-8, and the euro sign, which code page 850 lacks.
  const std::vector<std::string> unseen = {
      ".hidden", "a*b", "q?", "back\\slash", "ctl\x01", "del\x7f", "quo\"te", "lt<", "gt>",
      "pi|pe", "co:lon", "\xff\xfe.txt", "\xe2\x82\xac.txt"};
  for (const std::string& name : unseen) this->tree_.MakeFile("D/" + name);
  this->tree_.MakeFile("D/SUB/INNER.TXT");
  this->tree_.MakeSymlink("D/LINK.TXT", "A.TXT");
  this->tree_.MakeSymlink("D/DIRLINK", "SUB");
  this->tree_.MakeSymlink("D/DANGLING", "NOWHERE");
  this->tree_.MakeFifo("D/FIFO");

  const std::vector<Text> expected = this->InHostOrder("D", visible);
  // If the host stored a name in another form, it would be missing from the expected list and the
  // comparisons below would no longer test it.
  ASSERT_EQ(expected.size(), visible.size());
  EXPECT_EQ(this->ListAll(this->Dos("D\\*.*")), expected);
  // A path that ends in a separator stands for every file there, and "*.*" also takes README,
  // which has no dot, so these patterns give the same list.
  EXPECT_EQ(this->ListAll(this->Dos("D\\")), expected);
  EXPECT_EQ(this->ListAll(this->Dos("D\\*")), expected);
  EXPECT_EQ(this->ListAll(this->Dos("D\\*.*")), expected) << "a second listing, same order";
  // ListAll has read up to the empty text, so no listing is running any more.
  EXPECT_EQ(DosErrorOf([&] { this->files().ListNext(); }), kIllegalFunctionCall);
  // An exact path is no way round the rules for visible names: LINK.TXT is refused although it
  // points to an ordinary file.
  for (const char* name : {".hidden", "LINK.TXT", "SUB", "DIRLINK", "DANGLING", "FIFO"}) {
    EXPECT_EQ(this->files().ListFirst(this->Dos("D\\") + name), "") << name;
  }
}

TYPED_TEST(FileSystemContractTest, ListNextWithoutARunningListingFails) {
  this->MakeFiles("D", {"A.TXT"});
  EXPECT_EQ(DosErrorOf([&] { this->files().ListNext(); }), kIllegalFunctionCall);
  // A first call that finds nothing leaves no listing behind, so ListNext fails here just as it
  // did before there was any listing.
  EXPECT_EQ(this->files().ListFirst(this->Dos("D\\Z*")), "");
  EXPECT_EQ(DosErrorOf([&] { this->files().ListNext(); }), kIllegalFunctionCall);
}

TYPED_TEST(FileSystemContractTest, ListFirstAbandonsTheRunningListing) {
  this->MakeFiles("ONE", {"A1", "A2", "A3"});
  this->MakeFiles("TWO", {"B1", "B2", "B3"});
  const std::vector<Text> two = this->InHostOrder("TWO", {"B1", "B2", "B3"});
  // Only one of the three names in ONE is taken. If that listing lived on, its other names would
  // turn up where those of TWO are expected.
  EXPECT_FALSE(this->files().ListFirst(this->Dos("ONE\\*.*")).empty());
  EXPECT_EQ(this->files().ListFirst(this->Dos("TWO\\*.*")), two[0]);
  EXPECT_EQ(this->files().ListNext(), two[1]);
  EXPECT_EQ(this->files().ListNext(), two[2]);
  EXPECT_EQ(this->files().ListNext(), "");
  EXPECT_EQ(DosErrorOf([&] { this->files().ListNext(); }), kIllegalFunctionCall);
}

TYPED_TEST(FileSystemContractTest, DeletionsLeaveTheRunningListingIntact) {
  this->MakeFiles("D", {"N1", "N2", "N3", "N4"});
  // E has the same names as D on purpose: a removal noted by name alone, without the directory's
  // identity, would also drop names[3] from the listing of D.
  this->MakeFiles("E", {"N1", "N2", "N3", "N4"});
  const std::vector<Text> names = this->InHostOrder("D", {"N1", "N2", "N3", "N4"});
  EXPECT_EQ(this->files().ListFirst(this->Dos("D\\*.*")), names[0]);
  this->files().DeleteFiles(this->Dos("D\\" + names[0]));
  EXPECT_EQ(this->files().ListNext(), names[1]);
  this->files().DeleteFiles(this->Dos("D\\" + names[2]));  // not given yet: no longer given
  this->files().DeleteFiles(this->Dos("E\\" + names[3]));  // another directory's: still given
  EXPECT_EQ(this->files().ListNext(), names[3]);
  EXPECT_EQ(this->files().ListNext(), "");
  EXPECT_EQ(this->InHostOrder("D", {"N1", "N2", "N3", "N4"}),
            (std::vector<Text>{names[1], names[3]}));
}

TYPED_TEST(FileSystemContractTest, AnExactPathListsItsFileUntilItIsDeleted) {
  this->MakeFiles("D", {"A.TXT", "B.TXT"});
  const Text path = this->Dos("D\\A.TXT");
  EXPECT_EQ(this->files().ListFirst(path), "A.TXT");
  // The exact name came first; this call looks for names that differ only in case, finds none and
  // ends the listing.
  EXPECT_EQ(this->files().ListNext(), "");
  this->files().DeleteFiles(path);
  EXPECT_FALSE(this->tree_.Exists("D/A.TXT"));
  EXPECT_TRUE(this->tree_.Exists("D/B.TXT"));
  EXPECT_EQ(this->files().ListFirst(path), "");
  EXPECT_EQ(DosErrorOf([&] { this->files().ListNext(); }), kIllegalFunctionCall);
}

TYPED_TEST(FileSystemContractTest, ListingsIgnoreCaseButDeletionsDoNot) {
  this->MakeFiles("D", {"A.TXT", "b.txt"});
  // The name comes back as the host spells it, not as it was asked for, so a caller can delete by
  // the name it was given. A deletion in the wrong case must fail, as it might otherwise hit a
  // different file.
  EXPECT_EQ(this->ListAll(this->Dos("D\\a.txt")), std::vector<Text>{"A.TXT"});
  EXPECT_EQ(this->ListAll(this->Dos("D\\B.TXT")), std::vector<Text>{"b.txt"});
  EXPECT_EQ(DosErrorOf([&] { this->files().DeleteFiles(this->Dos("D\\B.TXT")); }), kFileNotFound);
  EXPECT_TRUE(this->tree_.Exists("D/b.txt"));
  EXPECT_EQ(DosErrorOf([&] { this->files().DeleteFiles(this->Dos("D\\a.txt")); }), kFileNotFound);
  EXPECT_TRUE(this->tree_.Exists("D/A.TXT"));
}

TYPED_TEST(FileSystemContractTest, ACaseTwinOutlivesTheDeletionOfItsSibling) {
  this->MakeFiles("D", {"a.txt", "A.TXT", "OTHER"});
  // The exact name leads even though "A.TXT" comes before "a.txt" in byte order; its twin follows.
  EXPECT_EQ(this->ListAll(this->Dos("D\\a.txt")), (std::vector<Text>{"a.txt", "A.TXT"}));
  this->files().DeleteFiles(this->Dos("D\\a.txt"));
  EXPECT_FALSE(this->tree_.Exists("D/a.txt"));
  EXPECT_TRUE(this->tree_.Exists("D/A.TXT"));
  // With the exact file gone, the same path still lists the twin, so an answer to ListFirst does
  // not prove that a file of the asked spelling exists.
  EXPECT_EQ(this->ListAll(this->Dos("D\\a.txt")), std::vector<Text>{"A.TXT"});
  this->files().DeleteFiles(this->Dos("D\\A.TXT"));
  EXPECT_EQ(this->files().ListFirst(this->Dos("D\\a.txt")), "");
}

TYPED_TEST(FileSystemContractTest, DirectoriesResolveByExactNameFirstThenIgnoringCase) {
  this->MakeFiles("Sub", {"IN-Sub"});
  this->MakeFiles("SUB", {"IN-SUB"});
  this->MakeFiles("\xc3\x89t\xc3\xa9", {"IN-ETE"});  // Été
  this->MakeFiles("gone", {"IN-gone"});
  this->tree_.MakeSymlink("GONE", "NOWHERE");  // the exact name, but no directory
  const std::pair<Text, Text> cases[] = {
      {"Sub\\*.*", "IN-Sub"},
      {"SUB\\*.*", "IN-SUB"},
      {"sub\\*.*", "IN-SUB"},  // the first in byte order: "SUB" before "Sub"
      {"sUb\\*.*", "IN-SUB"},
      {"\x90T\x90\\*.*", "IN-ETE"},  // ÉTÉ
      {"\x82t\x82\\*.*", "IN-ETE"},  // été
      {"gone\\*.*", "IN-gone"},
      {"Gone\\*.*", "IN-gone"},
  };
  for (const auto& [pattern, name] : cases) {
    EXPECT_EQ(this->ListAll(this->Dos(pattern)), std::vector<Text>{name}) << pattern;
  }
  // The exact entry GONE wins although it leads to no directory, and "gone" is not tried in its
  // place. "Gone" in the table has no exact entry, so there the dangling link is passed over and
  // "gone" is found.
  EXPECT_EQ(this->files().ListFirst(this->Dos("GONE\\*.*")), "");
  // The directory part ignores case even for a deletion: "sub" leads to SUB, the first in byte
  // order. Only the last component must match byte for byte.
  this->files().DeleteFiles(this->Dos("sub\\IN-SUB"));
  EXPECT_FALSE(this->tree_.Exists("SUB/IN-SUB"));
  EXPECT_TRUE(this->tree_.Exists("Sub/IN-Sub"));
}

TYPED_TEST(FileSystemContractTest, WildcardsInTheLastComponent) {
  const std::vector<std::string> all = {"A.TXT", "AB.TXT", "B.TXT", "X.DOC", "XY.DOC",
                                        "README", "a.b.c", "abc.txt"};
  this->MakeFiles("D", all);
  // "?" stands for one character here, so "?.DOC" takes X.DOC but not XY.DOC. "README.*" also
  // takes a name without a dot. "A.*" takes a.b.c but not abc.txt, since the dot must follow the
  // A, and in "*.C" the star runs over the first dot of a.b.c.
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
    EXPECT_EQ(this->ListAll(this->Dos("D\\" + pattern)), this->InHostOrder("D", names))
        << pattern;
  }
}

TYPED_TEST(FileSystemContractTest, AMissingDirectoryListsNothing) {
  this->MakeFiles("D", {"A.TXT", "?"});
  // Wildcards count only in the last component: "D?" and "*" are looked up as plain directory
  // names and not found, though D would match them. "D\A.TXT" names a file, which cannot serve as
  // a directory.
  for (const char* pattern : {"NOPE\\*.*", "NOPE\\A.TXT", "D\\A.TXT\\*.*", "D?\\*.*", "*\\*.*",
                              "NOPE\\", "D\\..\\NOPE\\A.TXT"}) {
    EXPECT_EQ(this->files().ListFirst(this->Dos(pattern)), "") << pattern;
    EXPECT_EQ(this->files().IdentifyDirectory(this->Dos(pattern)), std::nullopt) << pattern;
  }
  this->MakeFiles("NOPE", {"A.TXT"});  // a directory not there before is found once made
  EXPECT_EQ(this->ListAll(this->Dos("NOPE\\*.*")), std::vector<Text>{"A.TXT"});
}

// A directory removed once resolved lists nothing more, as an empty one would.
TYPED_TEST(FileSystemContractTest, ADirectoryRemovedAfterItWasResolvedListsNothing) {
  this->tree_.MakeDirectory("D");
  // This call has the directory resolved while it still exists. File services that keep resolved
  // directories, as DirectoryCache does, then list through a handle whose directory is gone, and
  // that must not surface as an error.
  ASSERT_TRUE(this->files().IdentifyDirectory(this->Dos("D\\*.*")));
  this->tree_.RemoveDirectory("D");
  EXPECT_EQ(this->files().ListFirst(this->Dos("D\\*.*")), "");
}

TYPED_TEST(FileSystemContractTest, ReadOnlyFilesAreRefused) {
  this->MakeFiles("D", {"RO.TXT", "RW.TXT"});
  this->tree_.SetReadOnly("D/RO.TXT");
  // Being read-only does not hide a file from listings; it only stops its deletion.
  EXPECT_EQ(this->ListAll(this->Dos("D\\RO.TXT")), std::vector<Text>{"RO.TXT"});
  EXPECT_EQ(DosErrorOf([&] { this->files().DeleteFiles(this->Dos("D\\RO.TXT")); }),
            kPathFileAccessError);
  EXPECT_TRUE(this->tree_.Exists("D/RO.TXT"));
  this->files().DeleteFiles(this->Dos("D\\RW.TXT"));
  EXPECT_FALSE(this->tree_.Exists("D/RW.TXT"));
}

TYPED_TEST(FileSystemContractTest, DeletesOnlyAVisibleOrdinaryFileOfThatExactName) {
  this->MakeFiles("D", {"A.TXT", ".hidden", "a*b", "q?"});
  this->tree_.MakeDirectory("D/SUB");
  this->tree_.MakeSymlink("D/LINK", "A.TXT");
  this->tree_.MakeFifo("D/FIFO");
  // "a*b", "q?" and ".hidden" exist under exactly these names and are still refused, because they
  // are not visible DOS names. "D\*.*" would list A.TXT, but a deletion expands no wildcards.
  // "D\", "D\." and "D\.." have no last component at all.
  for (const char* path : {"D\\NOPE", "D\\SUB", "D\\LINK", "D\\FIFO", "D\\.hidden", "D\\a*b",
                           "D\\q?", "D\\*.*", "D\\*", "D\\A.*", "D\\", "D\\.", "D\\..",
                           "NOPE\\A.TXT"}) {
    EXPECT_EQ(DosErrorOf([&] { this->files().DeleteFiles(this->Dos(path)); }), kFileNotFound)
        << path;
  }
  // A.TXT is also the target of LINK, so its survival shows that deleting "D\LINK" did not follow
  // the link.
  for (const std::string name : {"A.TXT", ".hidden", "a*b", "q?", "SUB", "LINK", "FIFO"}) {
    EXPECT_TRUE(this->tree_.Exists("D/" + name)) << name;
  }
}

TYPED_TEST(FileSystemContractTest, AccentedNamesAreCodePage850Texts) {
  this->MakeFiles("D", {"\xc3\xa9t\xc3\xa9.txt", "\xff\xfe.txt"});
  EXPECT_EQ(this->ListAll(this->Dos("D\\*.*")), std::vector<Text>{"\x82t\x82.txt"});
  // Ignoring case covers accented letters too: the capital form in the pattern finds the small one
  // on the host. The other file has a name that is not UTF-8, so no DOS text can name it, and it
  // outlives every step here.
  EXPECT_EQ(this->ListAll(this->Dos("D\\\x90T\x90.TXT")), std::vector<Text>{"\x82t\x82.txt"});
  EXPECT_EQ(this->ListAll(this->Dos("D\\\x82*")), std::vector<Text>{"\x82t\x82.txt"});
  this->files().DeleteFiles(this->Dos("D\\\x82t\x82.txt"));
  EXPECT_FALSE(this->tree_.Exists("D/\xc3\xa9t\xc3\xa9.txt"));
  EXPECT_TRUE(this->tree_.Exists("D/\xff\xfe.txt"));
}

TYPED_TEST(FileSystemContractTest, AbsoluteAndRelativePathsMeetTheSameFile) {
  this->MakeFiles("D", {"A.TXT"});
  this->tree_.EnterRoot("");
  const Text root = this->tree_.DosRoot();
  // Dropping the two characters "C:" leaves a path that starts at the root; with its separators
  // turned it reads "/tmp/x" for "C:\tmp\x".
  Text slashed = root.substr(2);
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  // "C:D\A.TXT" has a drive but no root, so it counts from the current directory, which is why
  // EnterRoot comes first. "X\..\D\A.TXT" works although there is no X, because ".." is worked out
  // in the text before the host is asked.
  for (const Text& path : {root + "\\D\\A.TXT", "c" + root.substr(1) + "\\D\\A.TXT",
                           root.substr(2) + "\\D\\A.TXT", slashed + "/D/A.TXT",
                           slashed + "//D\\/A.TXT", Text("D\\A.TXT"), Text("C:D\\A.TXT"),
                           Text("c:D/A.TXT"), Text(".\\D\\.\\A.TXT"), Text("D\\..\\D\\A.TXT"),
                           Text("X\\..\\D\\A.TXT")}) {
    EXPECT_EQ(this->ListAll(path), std::vector<Text>{"A.TXT"}) << path;
  }
  // From inside D, "C:*.*" means the current directory, and "..\D" climbs above the start of the
  // relative path and comes back.
  this->tree_.EnterRoot("D");
  EXPECT_EQ(this->ListAll("A.TXT"), std::vector<Text>{"A.TXT"});
  EXPECT_EQ(this->ListAll("C:*.*"), std::vector<Text>{"A.TXT"});
  EXPECT_EQ(this->ListAll("..\\D\\A.TXT"), std::vector<Text>{"A.TXT"});
  this->files().DeleteFiles("C:A.TXT");
  EXPECT_FALSE(this->tree_.Exists("D/A.TXT"));
}

TYPED_TEST(FileSystemContractTest, ClimbingAboveTheRootIsMalformed) {
  this->tree_.EnterRoot("");
  // As many ".." as the tree's root is deep climb to C:\, one more above it.
  const std::string& root = this->tree_.root();
  Text to_the_top;
  // A root of "/tmp/x" has two slashes, which gives "..\..\".
  for (auto n = std::count(root.begin(), root.end(), '/'); n > 0; --n) to_the_top += "..\\";
  EXPECT_EQ(DosErrorOf([&] { this->files().ListFirst(to_the_top + "..\\*.*"); }), kBadFileName);
  EXPECT_EQ(DosErrorOf([&] { this->files().DeleteFiles(to_the_top + "..\\A"); }), kBadFileName);
  EXPECT_EQ(DosErrorOf([&] { this->files().ListFirst("C:\\..\\*.*"); }), kBadFileName);
  EXPECT_EQ(DosErrorOf([&] { this->files().ListFirst(to_the_top + "NOPE\\*.*"); }), 0);
}

TYPED_TEST(FileSystemContractTest, MalformedPathsAndOtherDrivesFailEveryService) {
  this->MakeFiles("D", {"A.TXT"});
  // The name of 256 letters is one over the limit for a component. The expected number is the same
  // from each service called below, because a path is judged before anything is looked up.
  const std::pair<Text, int> cases[] = {
      {"D:\\A.TXT", kDeviceUnavailable}, {"a:*.*", kDeviceUnavailable},
      {this->Dos("D\\A|B"), kBadFileName}, {this->Dos("D\\A\"B"), kBadFileName},
      {this->Dos("D\\A<B"), kBadFileName}, {this->Dos("D\\A>B"), kBadFileName},
      {this->Dos("D\\A:B"), kBadFileName}, {this->Dos("D\\A\tB"), kBadFileName},
      {this->Dos(Text(256, 'X')), kBadFileName},
  };
  for (const auto& [dos_path, number] : cases) {
    const Text& path = dos_path;  // a lambda may not capture a structured binding in clang 14
    EXPECT_EQ(DosErrorOf([&] { this->files().ListFirst(path); }), number) << path;
    EXPECT_EQ(DosErrorOf([&] { this->files().DeleteFiles(path); }), number) << path;
    EXPECT_EQ(DosErrorOf([&] { this->files().IdentifyDirectory(path); }), number) << path;
  }
  // These punctuation characters are allowed in a name, so the pattern matches nothing but does
  // not fail.
  EXPECT_EQ(this->ListAll(this->Dos("D\\+,;=[].*")), std::vector<Text>{});
}

TYPED_TEST(FileSystemContractTest, AnUnreadableDirectoryFailsItsListing) {
  this->MakeFiles("D", {"A.TXT"});
  this->tree_.DenyReading("D");
  // The step returns its number instead of checking it, because it may run in a child process,
  // where a failed expectation would not reach the parent's test result.
  EXPECT_EQ(this->tree_.AsOrdinaryUser([&] {
    return DosErrorOf([&] { this->files().ListFirst(this->Dos("D\\*.*")); });
  }),
            kPermissionDenied);
}

TYPED_TEST(FileSystemContractTest, IdentifiesDirectoriesWhateverTheSpelling) {
  this->MakeFiles("DIR", {"A.TXT"});
  this->MakeFiles("OTHER", {"A.TXT"});
  this->tree_.MakeSymlink("LINK", "DIR");
  const auto dir = this->files().IdentifyDirectory(this->Dos("DIR\\*.*"));
  ASSERT_TRUE(dir);
  EXPECT_EQ(this->files().IdentifyDirectory(this->Dos("dir\\")), dir);
  // The link and its target are one directory by device and inode, so callers can compare
  // identities to tell whether two patterns mean the same place.
  EXPECT_EQ(this->files().IdentifyDirectory(this->Dos("LINK\\*.*")), dir);
  EXPECT_EQ(this->files().IdentifyDirectory(this->Dos("OTHER\\..\\DIR\\A.TXT")), dir);
  EXPECT_NE(this->files().IdentifyDirectory(this->Dos("OTHER\\*.*")), dir);
  // Without a separator behind it, "DIR" is a last component, so the directory part is the tree's
  // root; "OTHER\.." climbs back to that same root.
  EXPECT_EQ(this->files().IdentifyDirectory(this->Dos("DIR")),
            this->files().IdentifyDirectory(this->Dos("OTHER\\..")));
}

TYPED_TEST(FileSystemContractTest, ADirectorySwappedForALinkKeepsItsDeletions) {
  this->MakeFiles("DEL", {"A.TXT", "B.TXT"});
  this->MakeFiles("ELSEWHERE", {"A.TXT", "B.TXT"});
  // This listing has DEL resolved before the swap. ELSEWHERE holds the same names, so if the
  // deletion resolved the path anew, it would go through the link and remove the wrong A.TXT
  // without any error.
  EXPECT_FALSE(this->files().ListFirst(this->Dos("DEL\\*.*")).empty());
  this->tree_.ReplaceByLink("DEL", "ELSEWHERE");
  this->files().DeleteFiles(this->Dos("DEL\\A.TXT"));
  EXPECT_TRUE(this->tree_.Exists("ELSEWHERE/A.TXT"));
}

// A break request waiting is acted on at the next service call, before the
// call does anything.
TYPED_TEST(FileSystemContractTest, EveryCallIsACheckPointForABreak) {
  this->MakeFiles("D", {"A"});
  const std::vector<std::function<void()>> calls = {
      [&] { this->files().ListFirst(this->Dos("D\\*.*")); },
      [&] { this->files().ListNext(); },
      [&] { this->files().DeleteFiles(this->Dos("D\\A")); },
      [&] { this->files().ListsExactly(this->Dos("D\\A")); },
      [&] { this->files().IdentifyDirectory(this->Dos("D\\*.*")); }};
  // The request must win over a call's own failure: ListNext has no listing to go on with, yet it
  // throws BreakRequest and not DosError 5. Throwing also uses the request up, so each round makes
  // a new one.
  for (const auto& call : calls) {
    RequestBreak(SIGINT);
    EXPECT_THROW(call(), BreakRequest);
    EXPECT_EQ(PendingBreak(), 0);
  }
  EXPECT_TRUE(this->tree_.Exists("D/A"));
}

// Only an ordinary visible file of exactly that name is listed exactly: not
// its case twin, nor a link, a directory or a hidden file of that name.
TYPED_TEST(FileSystemContractTest, ListsExactlyTheVeryNameOfAnOrdinaryFile) {
  this->MakeFiles("D", {"A.TXT", "b.txt", ".hidden"});
  this->tree_.MakeFile("D/SUB/X");
  this->tree_.MakeSymlink("D/LINK", "A.TXT");
  // Between two names of a running listing, which it leaves alone.
  const std::vector<Text> order = this->InHostOrder("D", {"A.TXT", "b.txt"});
  EXPECT_EQ(this->files().ListFirst(this->Dos("D\\*.*")), order[0]);
  EXPECT_TRUE(this->files().ListsExactly(this->Dos("D\\A.TXT")));
  // Had ListsExactly replaced, ended or advanced the listing, the second name would not come here.
  EXPECT_EQ(this->files().ListNext(), order[1]);
  EXPECT_TRUE(this->files().ListsExactly(this->Dos("d\\b.txt")));  // the directory case-blind
  // "a.txt" and "A*.TXT" would both give A.TXT in a listing, but neither is that file's very name,
  // so the answer is false rather than an error.
  for (const char* other : {"a.txt", "B.TXT", "LINK", "SUB", ".hidden", "NONE", "A*.TXT"}) {
    EXPECT_FALSE(this->files().ListsExactly(this->Dos("D\\") + other)) << other;
  }
  // A missing directory is a plain no, while a malformed path still throws.
  EXPECT_FALSE(this->files().ListsExactly(this->Dos("NOWHERE\\A.TXT")));
  EXPECT_EQ(DosErrorOf([&] { this->files().ListsExactly(this->Dos("D\\A|B")); }), kBadFileName);
  this->files().DeleteFiles(this->Dos("D\\A.TXT"));
  // The host is asked again on each call, so the earlier yes for this path does not outlast the
  // file.
  EXPECT_FALSE(this->files().ListsExactly(this->Dos("D\\A.TXT")));
}

}  // namespace
