// Runs with --trash through the real binary, checked with the tool that users
// restore from a shell with (trash-cli): the home trash (XDG_DATA_HOME in the
// test's tree) and the trash at the top of another file system (a tmpfs, and
// a bind mount of it, mounted as root), names in any script, with blanks and "%", and bytes that
// are not UTF-8; a read-only mount ends the run and keeps the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/child_process.h"
#include "tests/mount_point.h"
#include "tests/temp_tree.h"

namespace {

const std::string kBanner =
    "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n\n";

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Names of many scripts, blanks, "%" (also before two hexadecimal digits),
// and a Latin-1 name that is no UTF-8.
const std::vector<std::string> kNames = {
    "a b.txt",  "100%.txt", "%41 déjà vu.txt", "Ωμέγα.txt",     "中文 名字.txt", "Жизнь.odt",
    "שלום.pdf", "😀 🎉.png",  "l’été.jpg",       "tab\there.txt", "\xE9t\xE9.txt",
};
const std::string kLatin1Name = "\xE9t\xE9.txt";

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

// The local time as the trash writes it, with the blank that trash-list
// shows in place of the "T".
std::string LocalNow() {
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// What trash-cli shows of a name: a byte that is no UTF-8 as U+FFFD.
std::string AsTrashCliShows(const std::string& path) {
  std::string shown = path;
  const std::string replacement = "\xEF\xBF\xBD";
  for (size_t at; (at = shown.find('\xE9')) != std::string::npos;) {
    shown.replace(at, 1, replacement);
  }
  return shown;
}

std::string ModeOf(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return "missing";
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
  return (S_ISDIR(status.st_mode) ? "d" : "-") + std::string(mode);
}

class TrashTest : public testing::Test {
 protected:
  TrashTest() : root_(RealPath(tree_.root())) {
    tree_.MakeDir("ref");
    tree_.MakeDir("data");
    environment_ = {{"XDG_DATA_HOME", root_ + "/data"}, {"HOME", root_ + "/home"}};
  }

  // Every name in the reference, and in `directory` with content of its own,
  // beside a file that is no duplicate.
  void MakeDuplicates(const std::string& directory, const std::vector<std::string>& names) {
    tree_.MakeDir(directory);
    for (const std::string& name : names) {
      tree_.Write("ref/" + name, "ref " + name);
      tree_.Write(directory + "/" + name, "copy of " + name);
    }
    tree_.Write(directory + "/garde.txt", "no duplicate");
  }

  BinaryRun Run(const std::vector<std::string>& arguments,
                const std::optional<std::string>& input = std::nullopt) {
    return RunDupezap(arguments,
                      {.directory = tree_.root(), .input = input, .environment = environment_});
  }

  // A trash-cli command with the test's environment; its output.
  std::string Tool(const std::string& binary, const std::vector<std::string>& arguments,
                   const std::string& input = "") {
    ChildSpec spec;
    spec.binary = binary;
    spec.arguments = arguments;
    spec.directory = tree_.root();
    spec.environment = environment_;
    spec.in = ChildSpec::In::kText;
    spec.input = input;
    spec.output_file = root_ + "/tool-output";
    RunChild(spec);
    std::string output = ReadFile(spec.output_file);
    unlink(spec.output_file.c_str());
    return output;
  }

  // What trash-list shows of the files that came from this tree: the
  // deletion date of each original path.
  std::multimap<std::string, std::string> TrashList() {
    std::multimap<std::string, std::string> dates;
    for (const std::string& line : Lines(Tool("/usr/bin/trash-list", {}))) {
      // "YYYY-MM-DD hh:mm:ss /path"
      if (line.size() < 21 || line.compare(20, root_.size(), root_) != 0) continue;
      dates.emplace(line.substr(20), line.substr(0, 19));
    }
    return dates;
  }

  // Restores `path` with trash-restore, answering its question with the
  // index that its list gives that path.
  void Restore(const std::string& directory, const std::string& path) {
    std::string index;
    for (const std::string& line : Lines(Tool("/usr/bin/trash-restore", {directory}))) {
      // "   N YYYY-MM-DD hh:mm:ss /path"
      const size_t number = line.find_first_not_of(' ');
      const size_t blank = line.find(' ', number);
      if (number == std::string::npos || blank == std::string::npos) continue;
      if (line.size() > blank + 21 && line.substr(blank + 21) == path) {
        index = line.substr(number, blank - number);
      }
    }
    ASSERT_FALSE(index.empty()) << "trash-restore does not offer " << path;
    Tool("/usr/bin/trash-restore", {directory}, index + "\n");
  }

  // Every name went into `trash`, and trash-list shows each with its path
  // and a date of the run; trash-restore puts each back with its bytes.
  void ExpectTrashedAndRestorable(const std::string& directory, const std::string& trash,
                                  const std::vector<std::string>& names, const std::string& before,
                                  const std::string& after) {
    EXPECT_EQ(tree_.Names(directory), std::set<std::string>{"garde.txt"});
    EXPECT_EQ(ModeOf(trash), "d0700");
    const std::multimap<std::string, std::string> listed = TrashList();
    EXPECT_EQ(listed.size(), names.size());
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      EXPECT_EQ(ReadFile(trash + "/files/" + name), "copy of " + name);
      const std::string path = root_ + "/" + directory + "/" + name;
      auto found = listed.find(AsTrashCliShows(path));
      ASSERT_NE(found, listed.end());
      EXPECT_LE(before, found->second);
      EXPECT_LE(found->second, after);
    }
    for (const std::string& name : names) {
      if (name == kLatin1Name) continue;  // trash-cli puts it back under U+FFFD
      SCOPED_TRACE(name);
      Restore(root_ + "/" + directory, root_ + "/" + directory + "/" + name);
      EXPECT_EQ(ReadFile(tree_.Path(directory + "/" + name)), "copy of " + name);
      EXPECT_FALSE(tree_.Exists(trash.substr(root_.size() + 1) + "/files/" + name));
    }
  }

  TempTree tree_;
  std::string root_;  // the tree's path with no link in it, as the trash records it
  Environment environment_;
};

TEST_F(TrashTest, WithoutAskingEachDuplicateGoesToTheHomeTrashAndIsShown) {
  MakeDuplicates("del", kNames);
  const std::string before = LocalNow();
  const BinaryRun run = Run({"ref", "del", "/Y", "--trash"});
  const std::string after = LocalNow();
  EXPECT_EQ(run.exit_code, 0) << run.out;
  ASSERT_TRUE(run.out.starts_with(kBanner)) << run.out;
  const std::vector<std::string> lines = Lines(run.out.substr(kBanner.size()));
  ASSERT_EQ(lines.size(), kNames.size() + 1) << run.out;
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(lines[i].starts_with("DEL\\"));
  EXPECT_EQ(lines.back(), "       11 fichier(s) mis à la corbeille.");
  // The name's own bytes, percent-encoded, whatever trash-cli makes of them.
  EXPECT_NE(ReadFile(root_ + "/data/Trash/info/" + kLatin1Name + ".trashinfo")
                .find("\nPath=" + root_ + "/del/%E9t%E9.txt\n"),
            std::string::npos);
  ExpectTrashedAndRestorable("del", root_ + "/data/Trash", kNames, before, after);
}

// From a subdirectory of a tree, a file goes to the trash with the whole
// of its original path, which trash-restore puts it back to.
TEST_F(TrashTest, WithRecursiveAFileOfASubdirectoryKeepsItsFullPath) {
  const std::vector<std::string> names = {"a.txt", "b.txt"};
  tree_.MakeDir("ref/2024");
  tree_.MakeDir("del");
  tree_.MakeDir("del/2024");
  for (const std::string& name : names) {
    tree_.Write("ref/2024/" + name, "ref " + name);
    tree_.Write("del/2024/" + name, "copy of " + name);
  }
  tree_.Write("del/2024/garde.txt", "no duplicate");
  const std::string before = LocalNow();
  const BinaryRun run = Run({"--recursive", "--trash", "ref", "del", "/Y"});
  const std::string after = LocalNow();
  EXPECT_EQ(run.exit_code, 0) << run.out;
  ASSERT_TRUE(run.out.starts_with(kBanner)) << run.out;
  std::vector<std::string> lines = Lines(run.out.substr(kBanner.size()));
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"       2 fichier(s) mis à la corbeille.",
                                             "DEL\\2024\\a.txt", "DEL\\2024\\b.txt"}));
  ExpectTrashedAndRestorable("del/2024", root_ + "/data/Trash", names, before, after);
}

TEST_F(TrashTest, TheQuestionAsksToTrashAndTheAnswersSettleAsForADeletion) {
  MakeDuplicates("del", {"a.txt", "b.txt", "c.txt", "d.txt"});
  const BinaryRun run = Run({"ref", "del", "--trash"}, "n\no\nt\n");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  const std::set<std::string> left = tree_.Names("del");
  EXPECT_EQ(left.size(), 2u);  // garde.txt and the one answered n
  int questions = 0;
  for (const std::string& line : Lines(run.out)) {
    if (line.starts_with("Mettre à la corbeille DEL\\") && line.ends_with(" (Oui/Non/Tout) ?")) {
      ++questions;
    }
  }
  EXPECT_EQ(questions, 3) << run.out;
  EXPECT_TRUE(run.out.ends_with("       3 fichier(s) mis à la corbeille.\n")) << run.out;
  EXPECT_EQ(tree_.Names("data/Trash/files").size(), 3u);
  EXPECT_EQ(tree_.Names("data/Trash/info").size(), 3u);
}

// With --same-content only the files whose bytes are their reference
// copy's go to the trash, in every mode; the others stay and are counted.
TEST_F(TrashTest, WithSameContentOnlyIdenticalCopiesGoToTheTrash) {
  tree_.MakeDir("del");
  for (const char* name : {"same 1.txt", "same 2.txt", "other.txt"}) {
    tree_.Write(std::string("ref/") + name, std::string("bytes of ") + name);
  }
  tree_.Write("del/same 1.txt", "bytes of same 1.txt");
  tree_.Write("del/same 2.txt", "bytes of same 2.txt");
  tree_.Write("del/other.txt", "other bytes");
  const BinaryRun asked = Run({"ref", "del", "--trash", "--same-content"}, "o\nn\n");
  EXPECT_EQ(asked.exit_code, 0) << asked.out;
  EXPECT_EQ(Occurrences(asked.out, "Mettre à la corbeille DEL\\"), 2) << asked.out;
  EXPECT_EQ(tree_.Names("data/Trash/files").size(), 1u);
  const BinaryRun run = Run({"--same-content", "ref", "del", "/Y", "--trash"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(
      run.out.ends_with("       1 fichier(s) mis à la corbeille.\n"
                        "       1 fichier(s) gardé(s) : contenu différent.\n"))
      << run.out;
  EXPECT_EQ(tree_.Names("del"), std::set<std::string>{"other.txt"});
  EXPECT_EQ(tree_.Names("data/Trash/files"), (std::set<std::string>{"same 1.txt", "same 2.txt"}));
  EXPECT_EQ(TrashList().size(), 2u);
}

TEST_F(TrashTest, ListingOnlyWithTrashListsAsListingOnlyDoesAndMakesNoTrash) {
  MakeDuplicates("del", {"a.txt", "b.txt"});
  const BinaryRun listed = Run({"ref", "del", "/L"});
  const BinaryRun with_trash = Run({"ref", "del", "/L", "--trash"});
  EXPECT_EQ(with_trash.exit_code, 0);
  EXPECT_EQ(with_trash.out, listed.out);
  EXPECT_EQ(tree_.Names("del").size(), 3u);
  EXPECT_TRUE(tree_.Names("data").empty());
}

TEST_F(TrashTest, ANameAlreadyInTheTrashTakesTheNextNumber) {
  MakeDuplicates("del", {"a b.txt"});
  ASSERT_EQ(Run({"ref", "del", "/Y", "--trash"}).exit_code, 0);
  tree_.Write("del/a b.txt", "second copy");
  ASSERT_EQ(Run({"ref", "del", "/Y", "--trash"}).exit_code, 0);
  EXPECT_EQ(tree_.Names("data/Trash/files"), (std::set<std::string>{"a b.txt", "a b.txt.2"}));
  EXPECT_EQ(ReadFile(root_ + "/data/Trash/files/a b.txt.2"), "second copy");
  EXPECT_EQ(TrashList().count(root_ + "/del/a b.txt"), 2u);
}

TEST_F(TrashTest, OnAnotherFileSystemTheTrashIsAtTheTopOfItsMount) {
  tree_.MakeDir("mnt");
  const MountPoint mount = MountPoint::Tmpfs(root_ + "/mnt");
  MakeDuplicates("mnt/photos", kNames);
  const std::string before = LocalNow();
  const BinaryRun run = Run({"ref", "mnt/photos", "/Y", "--trash"});
  const std::string after = LocalNow();
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(run.out.ends_with("       11 fichier(s) mis à la corbeille.\n")) << run.out;
  // Path= is relative to the top directory.
  EXPECT_NE(
      ReadFile(root_ + "/mnt/.Trash-0/info/a b.txt.trashinfo").find("\nPath=photos/a%20b.txt\n"),
      std::string::npos);
  EXPECT_FALSE(tree_.Exists("data/Trash"));
  ExpectTrashedAndRestorable("mnt/photos", root_ + "/mnt/.Trash-0", kNames, before, after);
}

// An administrator's $topdir/.Trash is used only when it is a directory with
// the sticky bit; one that is not is left as it is.
TEST_F(TrashTest, ASharedTrashIsUsedOnlyWithItsStickyBit) {
  for (const mode_t mode : {01777, 0777}) {
    SCOPED_TRACE(mode);
    TempTree tree;
    tree.MakeDir("mnt");
    const std::string mnt = RealPath(tree.Path("mnt"));
    const MountPoint mount = MountPoint::Tmpfs(mnt);
    tree.MakeDir("mnt/.Trash");
    ASSERT_EQ(chmod((mnt + "/.Trash").c_str(), mode), 0);
    tree.MakeDir("ref");
    tree.MakeDir("mnt/del");
    tree.Write("ref/x");
    tree.Write("mnt/del/x", "x");
    const BinaryRun run = RunDupezap({"ref", "mnt/del", "/Y", "--trash"},
                                     {.directory = tree.root(), .environment = environment_});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    if (mode == 01777) {
      EXPECT_EQ(ModeOf(mnt + "/.Trash/0"), "d0700");
      EXPECT_EQ(ReadFile(mnt + "/.Trash/0/files/x"), "x");
      EXPECT_FALSE(tree.Exists("mnt/.Trash-0"));
    } else {
      EXPECT_TRUE(tree.Names("mnt/.Trash").empty());
      EXPECT_EQ(ReadFile(mnt + "/.Trash-0/files/x"), "x");
    }
  }
}

// Two mounts of one file system are told apart: a rename between them would
// fail, so each has its own top directory.
TEST_F(TrashTest, ABindMountInsideTheSameFileSystemHasATopDirectoryOfItsOwn) {
  tree_.MakeDir("mnt");
  const MountPoint mount = MountPoint::Tmpfs(root_ + "/mnt");
  tree_.MakeDir("mnt/source");
  tree_.MakeDir("mnt/view");
  const MountPoint bind = MountPoint::Bind(root_ + "/mnt/source", root_ + "/mnt/view");
  MakeDuplicates("mnt/view/del", {"x.txt"});
  const BinaryRun run = Run({"ref", "mnt/view/del", "/Y", "--trash"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(ReadFile(root_ + "/mnt/view/.Trash-0/files/x.txt"), "copy of x.txt");
  EXPECT_NE(ReadFile(root_ + "/mnt/view/.Trash-0/info/x.txt.trashinfo").find("\nPath=del/x.txt\n"),
            std::string::npos);
  EXPECT_FALSE(tree_.Exists("mnt/.Trash-0"));
}

// The same with the home trash's file system: seen through a bind mount,
// the deletion directory is on another mount, where a rename into the home
// trash would fail, and the trash at the top of that mount serves.
TEST_F(TrashTest, ABindMountOfTheHomeFileSystemUsesTheTrashAtItsTop) {
  tree_.MakeDir("real");
  tree_.MakeDir("view");
  const MountPoint bind = MountPoint::Bind(root_ + "/real", root_ + "/view");
  MakeDuplicates("view/del", {"x.txt"});
  const BinaryRun run = Run({"ref", "view/del", "/Y", "--trash"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(ReadFile(root_ + "/view/.Trash-0/files/x.txt"), "copy of x.txt");
  EXPECT_FALSE(tree_.Exists("data/Trash"));
}

// A long name is cut where its info file's name would be too long: inside
// bytes that are no UTF-8 anywhere, never to nothing.
TEST_F(TrashTest, ALongNameThatIsNoUtf8IsCutInsideItsBytes) {
  const std::string name(250, '\x80');
  MakeDuplicates("del", {name});
  const BinaryRun run = Run({"ref", "del", "/Y", "--trash"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(run.out.ends_with("       1 fichier(s) mis à la corbeille.\n")) << run.out;
  EXPECT_EQ(tree_.Names("del"), std::set<std::string>{"garde.txt"});
  const std::string kept(245, '\x80');
  EXPECT_EQ(tree_.Names("data/Trash/files"), std::set<std::string>{kept});
  EXPECT_EQ(ReadFile(root_ + "/data/Trash/files/" + kept), "copy of " + name);
  std::string path = root_ + "/del/";
  for (size_t i = 0; i < name.size(); ++i) path += "%80";
  EXPECT_NE(
      ReadFile(root_ + "/data/Trash/info/" + kept + ".trashinfo").find("\nPath=" + path + "\n"),
      std::string::npos);
}

// Run as root with another user's HOME or XDG_DATA_HOME (as "sudo -E"
// keeps them), root's files never go into that user's trash, nor into one
// made in that user's folder: they go to the trash at the top of their
// mount, and the other user's folders stay as they were.
TEST_F(TrashTest, AHomeTrashOfAnotherUserIsLeftAlone) {
  constexpr uid_t kOtherUser = 54321;  // a user of nobody's, owning the home
  const std::vector<std::string> other_trash = {"home",
                                                "home/.local",
                                                "home/.local/share",
                                                "home/.local/share/Trash",
                                                "home/.local/share/Trash/files",
                                                "home/.local/share/Trash/info"};
  const struct {
    const char* name;
    std::vector<std::string> folders;  // made under mnt/ before the run
    std::vector<std::string> owned;    // of them, the other user's
    std::vector<std::string> empty;    // of them, those that must stay empty
    Environment environment;           // paths relative to mnt/
  } cases[] = {
      {"a home without a trash",
       {"home"},
       {"home"},
       {"home"},
       {{"HOME", "home"}, {"XDG_DATA_HOME", ""}}},
      {"another user's trash",
       other_trash,
       other_trash,
       {"home/.local/share/Trash/files", "home/.local/share/Trash/info"},
       {{"XDG_DATA_HOME", "home/.local/share"}}},
      {"a trash of root's whose files folder is another user's",
       {"data", "data/Trash", "data/Trash/files"},
       {"data/Trash/files"},
       {"data/Trash/files"},
       {{"XDG_DATA_HOME", "data"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    tree.MakeDir("mnt");
    const std::string mnt = RealPath(tree.Path("mnt"));
    const MountPoint mount = MountPoint::Tmpfs(mnt);
    for (const std::string& folder : c.folders) tree.MakeDir("mnt/" + folder);
    for (const std::string& folder : c.owned) {
      ASSERT_EQ(chown((mnt + "/" + folder).c_str(), kOtherUser, kOtherUser), 0) << folder;
    }
    tree.MakeDir("ref");
    tree.MakeDir("mnt/del");
    tree.Write("ref/x.txt");
    tree.Write("mnt/del/x.txt", "root's");
    Environment environment;
    for (const auto& [variable, value] : c.environment) {
      environment.emplace_back(variable, value.empty() ? value : mnt + "/" + value);
    }
    const BinaryRun run = RunDupezap({"ref", "mnt/del", "/Y", "--trash"},
                                     {.directory = tree.root(), .environment = environment});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(ReadFile(mnt + "/.Trash-0/files/x.txt"), "root's");
    EXPECT_TRUE(tree.Names("mnt/del").empty());
    for (const std::string& folder : c.empty) {
      EXPECT_TRUE(tree.Names("mnt/" + folder).empty()) << folder;
    }
  }
}

// A deletion directory that the user may not change refuses the move: the
// fatal line names it, not the trash, which would have taken the file.
TEST_F(TrashTest, ADeletionDirectoryThatRefusesTheMoveIsNamed) {
  MakeDuplicates("del", {"a.txt"});
  tree_.GiveToOrdinaryUser();
  ASSERT_EQ(chmod(tree_.Path("del").c_str(), 0555), 0);
  const BinaryRun run = RunDupezap(
      {"ref", "del", "/Y", "--trash"},
      {.directory = tree_.root(), .as_ordinary_user = true, .environment = environment_});
  ASSERT_EQ(chmod(tree_.Path("del").c_str(), 0755), 0);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, kBanner + "ERREUR FATALE: Mise à la corbeille impossible (accès refusé) - " +
                         root_ + "/del.\n");
  EXPECT_EQ(tree_.Names("del"), (std::set<std::string>{"a.txt", "garde.txt"}));
  EXPECT_TRUE(tree_.Names("data/Trash/info").empty());
}

TEST_F(TrashTest, AReadOnlyMountEndsTheRunAndKeepsTheFile) {
  tree_.MakeDir("mnt");
  const MountPoint mount = MountPoint::Tmpfs(root_ + "/mnt");
  MakeDuplicates("mnt/del", {"a.txt", "b.txt"});
  mount.MakeReadOnly();
  const BinaryRun run = Run({"ref", "mnt/del", "/Y", "--trash"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, kBanner +
                         "ERREUR FATALE: Mise à la corbeille impossible (système de fichiers en "
                         "lecture seule) - " +
                         root_ + "/mnt/.Trash-0.\n");
  EXPECT_EQ(tree_.Names("mnt/del"), (std::set<std::string>{"a.txt", "b.txt", "garde.txt"}));
  EXPECT_EQ(ReadFile(root_ + "/mnt/del/a.txt"), "copy of a.txt");
}

}  // namespace
