// The file services that the program's logic uses: a directory resolved once
// from a DOS path and then held open, listings of the ordinary files in a held
// directory that a pattern names (listing objects, each on its own, and the
// one running listing of ListFirst and ListNext), and the state and
// removal of one file, by its held directory and its name's own bytes, or
// its move into the trash of its file system. Every failure is thrown as a
// DosError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/files/file_identity.h"
#include "platform/files/listing.h"
#include "platform/shared/text.h"

// A directory resolved once. Whatever later happens to the path it was
// resolved from (renamed, removed, replaced by a link), every operation on it
// acts on this same directory. A file system takes only the directories that
// it (or the file system it passes calls on to) gave.
class HeldDirectory {
 public:
  virtual ~HeldDirectory() = default;
  // The directory's status when it was resolved, links followed.
  virtual const FileIdentity& identity() const = 0;
  // The path that names the directory for the host from the working
  // directory, ending in "/": the path it was resolved from as typed, with
  // "/" for each separator and each directory written as the entry found
  // for it (a name taken ignoring case as it stands on the host); its file
  // NAME is then this path followed by NAME. When the path is looked up
  // again it leads to the same directory unless the tree changed meanwhile.
  virtual const Text& host_path() const = 0;
};

// The trash that the files of one held directory go to (the freedesktop.org
// trash of their file system: the user's home trash, or the trash at the top
// of their mount), found and held open once.
class HeldTrash {
 public:
  virtual ~HeldTrash() = default;
  // The trash directory's host path, as messages name it.
  virtual const Text& location() const = 0;
};

// What stands under a name in a held directory.
enum class FileState {
  kNone,      // no visible ordinary file of exactly that name (nothing, a
              // directory, a link, a device, a hidden name)
  kWritable,  // an ordinary file whose owner may write it
  kReadOnly,  // an ordinary file whose owner write bit is clear
};

// What stands under a name, and for an ordinary file what marks it on the
// host (from the same status call).
struct FileStatus {
  FileState state = FileState::kNone;
  FileIdentity identity;  // all zero unless `state` is an ordinary file's
};

// A file of a held directory, open for reading its contents.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // Reads up to `size` bytes into `buffer`, from where the last read
  // stopped: how many, 0 at the end; nothing when the host could not read
  // it (an input/output error). Every read is a check point for a break.
  virtual std::optional<size_t> Read(char* buffer, size_t size) = 0;
};

enum class OpenOutcome {
  kOpened,
  kGone,        // no ordinary file of that name now (nothing, a link, a
                // directory, a device, a hidden name)
  kUnreadable,  // the host refuses to open it (permissions, an input/output
                // error)
};

struct OpenedFile {
  OpenOutcome outcome = OpenOutcome::kGone;
  FileStatus status;  // of the open file itself, once opened
  std::unique_ptr<FileReader> reader;
};

enum class DirectoryLock { kShared, kExclusive };

// What opening a subdirectory of a held directory found.
enum class SubdirectoryOutcome {
  kOpened,
  kNone,        // no directory of exactly that name now: nothing, a link
                // (never followed), anything but a directory, a hidden name
  kOtherMount,  // a directory on another mount than its parent, where one on
                // the same mount was asked for
  kUnreadable,  // the host refuses to open it (permissions)
};

struct OpenedSubdirectory {
  SubdirectoryOutcome outcome = SubdirectoryOutcome::kNone;
  std::shared_ptr<HeldDirectory> directory;  // once opened
};

// What locking an entered directory found.
enum class LockOutcome {
  kLocked,
  kHeld,        // another holder's lock stands in the way
  kUnreadable,  // the host refuses to read the directory (permissions)
};

// What the views of an overlay make of two files of one name in two held
// directories.
enum class FileKinship {
  kTwoFiles,  // two files, as far as any view tells
  kOneFile,   // one file of an overlay seen in two of its views
  kUnknown,   // maybe one file: what would tell could not be read
};

// Where a listing puts the names of subdirectories that it meets.
class SubdirectorySink {
 public:
  virtual ~SubdirectorySink() = default;
  virtual void Add(std::string_view name) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Resolves the directory part of `pattern` and holds that directory open;
  // nullptr when it names no directory. A malformed pattern: DosError
  // kBadFileName; a drive other than C: kDeviceUnavailable; host failures as a
  // listing's.
  virtual std::shared_ptr<HeldDirectory> HoldDirectory(const Text& pattern) = 0;

  // Starts a new listing, abandoning the one in progress, of the files in
  // `directory` that the last component of `pattern` names, and gives its
  // first name; the empty text when nothing matches (no listing then runs).
  // `directory` is what HoldDirectory gave for the same pattern.
  virtual Text ListFirst(const std::shared_ptr<HeldDirectory>& directory, const Text& pattern) = 0;

  // The next name of the running listing; the empty text when none is left,
  // which ends the listing. With no listing running: DosError
  // kIllegalFunctionCall.
  virtual Text ListNext() = 0;

  // A listing of its own of the files in `directory` that `names` stands
  // for: ListedNames (dos_path.h) of a pattern that `directory` was held
  // for. It reads nothing before its first Next, which gives what ListFirst
  // would give, and each later one what ListNext would, with the same
  // failures; once it has given nothing it goes on giving nothing. It is not
  // told of removals: a file removed while it runs may still be given. The
  // running listing of ListFirst and ListNext and this one leave each other
  // alone.
  virtual std::unique_ptr<Listing> List(const std::shared_ptr<HeldDirectory>& directory,
                                        const Text& names) = 0;

  // What stands in `directory` under exactly `name` (byte for byte; a case
  // twin does not count), from one status of the entry itself. Leaves the
  // running listing alone.
  virtual FileStatus StatusOf(HeldDirectory& directory, std::string_view name) = 0;

  // The same, the state alone.
  FileState StateOf(HeldDirectory& directory, std::string_view name) {
    return StatusOf(directory, name).state;
  }

  // The statuses of `name` in `first` and in `second`, as StatusOf gives
  // them, for checks that want both at once; the second is FileStatus{}
  // when the first is no ordinary file (its failure then is not raised). A
  // host may have both status calls under way together. This default makes
  // them one after the other, through StatusOf.
  virtual std::pair<FileStatus, FileStatus> StatusesOf(HeldDirectory& first, HeldDirectory& second,
                                                       std::string_view name) {
    const FileStatus in_first = StatusOf(first, name);
    if (in_first.state == FileState::kNone) return {in_first, FileStatus{}};
    return {in_first, StatusOf(second, name)};
  }

  // Whether the statuses of StatusesOf for these two directories are round
  // trips to a server, which calls made at once in other directories need
  // not wait for, as far as the statuses taken so far tell: a walk of trees
  // then has several pairs of directories under way at once. This default:
  // never.
  virtual bool StatusesAreRoundTrips(HeldDirectory& /*first*/, HeldDirectory& /*second*/) {
    return false;
  }

  // Removes the entry `name` of `directory` (a link itself, never its target).
  // True when the name is gone; false when the host reports the removal done
  // while the name still stands. Nothing of that name, or a directory: DosError
  // kFileNotFound; refused for lack of access: kPathFileAccessError. Leaves the
  // running listing alone, which no longer gives that name.
  virtual bool RemoveFile(HeldDirectory& directory, std::string_view name) = 0;

  // Opens the ordinary file `name` of `directory` for reading, by the held
  // directory and the name's own bytes: never through a link, never as a
  // controlling terminal, without updating its access time where the host
  // allows it, with the host told that it is read from start to end. The
  // status is the open file's own. A host failure that is no refusal of
  // this file (memory or descriptors run out): DosError.
  virtual OpenedFile OpenForReading(HeldDirectory& directory, std::string_view name) = 0;

  // Takes an advisory lock on `directory` for as long as it is held, without
  // waiting: false when another holder's lock stands in the way. On the
  // merged view of an overlay, the directories at its path in the layers
  // are locked too (but one that another held directory is), so that runs
  // in any two views of one directory stand in each other's way.
  virtual bool LockDirectory(HeldDirectory& directory, DirectoryLock lock) = 0;

  // Opens the subdirectory `name` of `parent` by the held parent and the
  // name's own bytes, never through a link, and holds it like HoldDirectory's
  // directories; with `same_mount`, only one on the mount of `parent` (a
  // mount point, a bind mount's included, is kOtherMount). Its host path is
  // the parent's followed by the name and "/". Other host failures: DosError
  // as a listing's.
  virtual OpenedSubdirectory OpenSubdirectory(HeldDirectory& parent, std::string_view name,
                                              bool same_mount) = 0;

  // The directory that holds `child` now (its ".."), held like the others,
  // with the child's host path followed by "../" as its host path; nullptr
  // when there is none to open any more. Host failures: DosError as a
  // listing's.
  virtual std::shared_ptr<HeldDirectory> OpenParent(HeldDirectory& child) = 0;

  // The lock of LockDirectory on a directory that OpenSubdirectory gave, with
  // a directory that cannot be read told apart from a failure.
  virtual LockOutcome LockSubdirectory(HeldDirectory& directory, DirectoryLock lock) = 0;

  // How many directories that OpenSubdirectory or OpenParent gives the run
  // may hold at once, each with its lock, besides the two named ones, and
  // still have room for the rest of its work (a listing, a trash, the two
  // files of a comparison): what the host's limit of open descriptors
  // leaves. This default knows no limit.
  virtual size_t DirectoriesToHold() { return SIZE_MAX; }

  // A listing as List's, for `names` with wildcards, that while it reads
  // the directory also hands to `subdirectories`, in directory order, each
  // visible name that may be a subdirectory: an entry that the host gives
  // as a directory, or without a type; never a link (OpenSubdirectory tells
  // which are). `subdirectories` must outlive the listing.
  virtual std::unique_ptr<Listing> ListWithSubdirectories(
      const std::shared_ptr<HeldDirectory>& directory, const Text& names,
      SubdirectorySink& subdirectories) = 0;

  // Whether `first` and `second` are one directory seen in two views of an
  // overlay: its merged view and the layer directory that it is (the upper
  // one, or the lower one that it shows alone), or two merged views of one
  // layer directory. Comparing their identities (a link, a bind mount) is
  // the caller's part. This default knows no overlay.
  virtual bool OneDirectoryInViews(HeldDirectory& /*first*/, HeldDirectory& /*second*/) {
    return false;
  }

  // Whether the ordinary files `name` of `first` and `second`, of the
  // statuses given, are one file in an overlay's terms: the merged view's
  // file and the layer's file that it shows, or whose data it reads (its
  // metadata alone copied up). kUnknown when that could not be told (a
  // layer that cannot be looked at). With neither directory seen through an
  // overlay, kTwoFiles without a call to the host. This default knows no
  // overlay.
  virtual FileKinship KinshipInViews(HeldDirectory& /*first*/, const FileStatus& /*in_first*/,
                                     HeldDirectory& /*second*/, const FileStatus& /*in_second*/,
                                     std::string_view /*name*/) {
    return FileKinship::kTwoFiles;
  }

  // Finds the trash for the files of `directory`, on their own file system, and
  // makes what is missing of it: the home trash ($XDG_DATA_HOME/Trash, or
  // ~/.local/share/Trash) when it is on the same file system and the user's
  // own (it, its files/ and info/, or the folder it is made in), otherwise the
  // trash at the top directory of the directory's mount ($topdir/.Trash/$uid,
  // or $topdir/.Trash-$uid). No usable trash: DosError kTrashFailure, whose
  // detail names the cause and the trash tried.
  virtual std::shared_ptr<HeldTrash> OpenTrash(HeldDirectory& directory) = 0;

  // Moves the entry `name` of `directory` into `trash` (what OpenTrash gave for
  // that directory): its information file written whole first, then the file
  // renamed, never copied, under the first free name. Nothing of that name:
  // DosError kFileNotFound; a move refused: kTrashFailure with its detail, the
  // file then left where it was and no trace of it in the trash. Leaves the
  // running listing alone, which no longer gives that name.
  virtual void MoveToTrash(HeldTrash& trash, HeldDirectory& directory, std::string_view name) = 0;
};
