// Failures at every point of a run, in one process: a scenario runs once to
// count its file service, host and console calls, then once more for each
// call and each kind of failure with that call failing. Every such run must
// end through the fatal line with the failure's text (exit code 1), or
// through the last-resort report (exit code 255) when the fatal line itself
// fails, and must have deleted exactly what was deleted before that call;
// a failing file service or host call must leave every file that went shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/error_text.h"
#include "main/fatal_error_path.h"
#include "main/run.h"
#include "platform/console/doubles/scripted_console.h"
#include "platform/files/doubles/forwarding_file_system.h"
#include "platform/files/doubles/memory_file_system.h"
#include "platform/files/host/host_errors.h"
#include "platform/shared/dos_error.h"
#include "tests/test_name.h"

namespace {

using Names = std::vector<std::string>;

struct Scenario {
  const char* title;
  std::vector<std::string> arguments;
  std::vector<Text> answers;
  bool redirected;
  Names left;  // what the deletion tree holds after the run (DeletionTree)
};

// The subdirectory S of both trees, left whole by a run without --recursive.
#define UNTOUCHED_S "S", "S/A", "S/X", "S/B"

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios = {
      {"without asking", {"\\ref", "\\del", "/Y"}, {}, true, {"X", "Y", "Z", UNTOUCHED_S}},
      // Each file holds its name, so that comparing contents reads them.
      {"same content",
       {"--same-content", "\\ref", "\\del", "/Y"},
       {},
       true,
       {"X", "Y", "Z", UNTOUCHED_S}},
      {"answers at the screen",
       {"\\ref", "\\del"},
       {"o", "n", "t"},
       false,
       {"X", "B", "Y", "Z", UNTOUCHED_S}},
      {"redirected answers",
       {"\\ref", "\\del"},
       {"x", "o", "o,n", "n", "tout"},
       true,
       {"X", "B", "Y", "Z", UNTOUCHED_S}},
      {"into the trash",
       {"\\ref", "\\del", "/Y", "--trash"},
       {},
       true,
       {"X", "Y", "Z", UNTOUCHED_S}},
      {"paths apart", {"\\ref", "\\del", "/Y", "--null"}, {}, true, {"X", "Y", "Z", UNTOUCHED_S}},
      {"tree without asking",
       {"--recursive", "\\ref", "\\del", "/Y"},
       {},
       true,
       {"X", "Y", "Z", "S", "S/X"}},
      {"tree with answers",
       {"--recursive", "\\ref", "\\del"},
       {"o", "n", "t"},
       false,
       {"X", "B", "Y", "Z", "S", "S/X"}},
      {"tree into the trash",
       {"--recursive", "\\ref", "\\del", "/Y", "--trash"},
       {},
       true,
       {"X", "Y", "Z", "S", "S/X"}},
  };
  return scenarios;
}

// The entries of the deletion tree: those of /del, then those of /del/S
// behind "S/".
Names DeletionTree(const MemoryFileSystem& files) {
  Names names = files.EntryNames("/del");
  if (files.Exists("/del/S")) {
    for (const std::string& name : files.EntryNames("/del/S")) names.push_back("S/" + name);
  }
  return names;
}

// How many entries the reference tree holds.
size_t ReferenceCount(const MemoryFileSystem& files) {
  return files.EntryNames("/ref").size() + files.EntryNames("/ref/S").size();
}

const HostOperation kHostOperations[] = {
    HostOperation::kOpenDirectory, HostOperation::kReadEntries, HostOperation::kNextEntry,
    HostOperation::kStatEntry,     HostOperation::kRemoveEntry, HostOperation::kIdentify,
    HostOperation::kLock,          HostOperation::kDescribe,    HostOperation::kMakeDirectory,
    HostOperation::kCreateFile,    HostOperation::kMoveEntry,   HostOperation::kPath,
};

// Host failures of every class of the error tables.
const int kHostErrors[] = {EIO, ENOMEDIUM, EMEDIUMTYPE, ENXIO, EROFS, EBUSY, EACCES, EPERM};

const int16_t kServiceErrors[] = {24, 25, 27, 53, 57, 64, 68, 70, 71, 72, 75};

// What the file system and the console looked like when each call began.
struct Record {
  std::vector<Names> deletion_before_service;  // by service call, from 1
  std::vector<bool> identifies_deletion;       // the call identifies the deletion directory
  std::vector<std::map<HostOperation, int64_t>> host_before_service;
  std::map<ScriptedConsole::Call, std::vector<Names>> deletion_before_console;
};

// Passes every call on, noting the deletion directory as the call begins.
class RecordingFileSystem : public ForwardingFileSystem {
 public:
  RecordingFileSystem(MemoryFileSystem& inner, Record* record)
      : ForwardingFileSystem(static_cast<FileSystem&>(inner)), inner_(inner), record_(record) {}
  std::shared_ptr<HeldDirectory> HoldDirectory(const Text& pattern) override {
    Note(pattern == "\\DEL\\*.*");
    return ForwardingFileSystem::HoldDirectory(pattern);
  }
  Text ListFirst(const std::shared_ptr<HeldDirectory>& directory, const Text& pattern) override {
    Note();
    return ForwardingFileSystem::ListFirst(directory, pattern);
  }
  Text ListNext() override {
    Note();
    return ForwardingFileSystem::ListNext();
  }
  std::unique_ptr<Listing> List(const std::shared_ptr<HeldDirectory>& directory,
                                const Text& names) override {
    return std::make_unique<RecordingListing>(ForwardingFileSystem::List(directory, names), *this);
  }
  std::unique_ptr<Listing> ListWithSubdirectories(const std::shared_ptr<HeldDirectory>& directory,
                                                  const Text& names,
                                                  SubdirectorySink& subdirectories) override {
    return std::make_unique<RecordingListing>(
        ForwardingFileSystem::ListWithSubdirectories(directory, names, subdirectories), *this);
  }
  OpenedSubdirectory OpenSubdirectory(HeldDirectory& parent, std::string_view name,
                                      bool same_mount) override {
    Note();
    return ForwardingFileSystem::OpenSubdirectory(parent, name, same_mount);
  }
  std::shared_ptr<HeldDirectory> OpenParent(HeldDirectory& child) override {
    Note();
    return ForwardingFileSystem::OpenParent(child);
  }
  LockOutcome LockSubdirectory(HeldDirectory& directory, DirectoryLock lock) override {
    Note();
    return ForwardingFileSystem::LockSubdirectory(directory, lock);
  }
  FileStatus StatusOf(HeldDirectory& directory, std::string_view name) override {
    Note();
    return ForwardingFileSystem::StatusOf(directory, name);
  }
  bool RemoveFile(HeldDirectory& directory, std::string_view name) override {
    Note();
    return ForwardingFileSystem::RemoveFile(directory, name);
  }
  bool LockDirectory(HeldDirectory& directory, DirectoryLock lock) override {
    Note();
    return ForwardingFileSystem::LockDirectory(directory, lock);
  }
  std::shared_ptr<HeldTrash> OpenTrash(HeldDirectory& directory) override {
    Note();
    return ForwardingFileSystem::OpenTrash(directory);
  }
  void MoveToTrash(HeldTrash& trash, HeldDirectory& directory, std::string_view name) override {
    Note();
    ForwardingFileSystem::MoveToTrash(trash, directory, name);
  }
  OpenedFile OpenForReading(HeldDirectory& directory, std::string_view name) override {
    Note();
    OpenedFile opened = ForwardingFileSystem::OpenForReading(directory, name);
    if (opened.reader) {
      opened.reader = std::make_unique<RecordingReader>(std::move(opened.reader), *this);
    }
    return opened;
  }

 private:
  // Notes each name asked for as the service call it is (ListFirst, then
  // ListNext).
  class RecordingListing : public Listing {
   public:
    RecordingListing(std::unique_ptr<Listing> inner, RecordingFileSystem& files)
        : inner_(std::move(inner)), files_(files) {}
    std::optional<Text> Next() override {
      files_.Note();
      return inner_->Next();
    }

   private:
    std::unique_ptr<Listing> inner_;
    RecordingFileSystem& files_;
  };

  // Notes each read as the service call it is.
  class RecordingReader : public FileReader {
   public:
    RecordingReader(std::unique_ptr<FileReader> inner, RecordingFileSystem& files)
        : inner_(std::move(inner)), files_(files) {}
    std::optional<size_t> Read(char* buffer, size_t size) override {
      files_.Note();
      return inner_->Read(buffer, size);
    }

   private:
    std::unique_ptr<FileReader> inner_;
    RecordingFileSystem& files_;
  };

  void Note(bool identifies_deletion = false) {
    if (!record_) return;
    record_->identifies_deletion.push_back(identifies_deletion);
    record_->deletion_before_service.push_back(DeletionTree(inner_));
    std::map<HostOperation, int64_t> counts;
    for (HostOperation operation : kHostOperations) {
      counts[operation] = inner_.HostOperationCount(operation);
    }
    record_->host_before_service.push_back(counts);
  }

  MemoryFileSystem& inner_;
  Record* record_;
};

class RecordingConsole : public Console {
 public:
  RecordingConsole(ScriptedConsole& inner, MemoryFileSystem& files, Record* record)
      : inner_(inner), files_(files), record_(record) {}
  void PrintLine(const Text& text) override {
    Note(ScriptedConsole::Call::kPrintLine);
    inner_.PrintLine(text);
  }
  void Write(const Text& text) override {
    Note(ScriptedConsole::Call::kWrite);
    inner_.Write(text);
  }
  void Flush() override { inner_.Flush(); }
  void SetApartFromListedPaths() override { inner_.SetApartFromListedPaths(); }
  bool WriteListedPath(const Text& path) override {
    Note(ScriptedConsole::Call::kWriteListedPath);
    return inner_.WriteListedPath(path);
  }
  void ProbeListedPathsOutput() override { inner_.ProbeListedPathsOutput(); }
  int CursorRow() override { return inner_.CursorRow(); }
  int ScreenWidth() override { return inner_.ScreenWidth(); }
  int ColumnsOnLastRow(const Text& text) override { return inner_.ColumnsOnLastRow(text); }
  void MoveCursor(int row, int column) override {
    Note(ScriptedConsole::Call::kMoveCursor);
    inner_.MoveCursor(row, column);
  }
  Text ReadLine(const Text& question) override {
    Note(ScriptedConsole::Call::kReadLine);
    return inner_.ReadLine(question);
  }
  bool OutputRedirected() override { return inner_.OutputRedirected(); }
  bool InputRedirected() override { return inner_.InputRedirected(); }
  void WaitForKey() override { inner_.WaitForKey(); }
  void WriteLastResort(const Text& text) noexcept override { inner_.WriteLastResort(text); }

 private:
  void Note(ScriptedConsole::Call call) {
    if (record_) record_->deletion_before_console[call].push_back(DeletionTree(files_));
  }

  ScriptedConsole& inner_;
  MemoryFileSystem& files_;
  Record* record_;
};

const char* const kDeletionNames[] = {"A", "X", "B", "Y", "C", "D", "Z", "E"};

// One run of a scenario over a fresh tree, with failures planted first.
struct ScenarioRun {
  explicit ScenarioRun(const Scenario& scenario)
      : console(80, 25, scenario.redirected, scenario.redirected) {
    for (const char* name : {"A", "B", "C", "D", "E"}) {
      files.MakeFile(std::string("/ref/") + name, name);
    }
    for (const char* name : kDeletionNames) {
      files.MakeFile(std::string("/del/") + name, name);
    }
    for (const char* name : {"A", "B"}) files.MakeFile(std::string("/ref/S/") + name, name);
    for (const char* name : {"A", "X", "B"}) files.MakeFile(std::string("/del/S/") + name, name);
    for (const Text& answer : scenario.answers) console.AddInput(answer);
  }

  RunOutcome Go(const Scenario& scenario, Record* record = nullptr) {
    RecordingFileSystem recording_files(files, record);
    RecordingConsole recording_console(console, files, record);
    return RunDupeZap(scenario.arguments, recording_files, recording_console);
  }

  // Whether every file gone from the deletion directory stands in the output
  // where a deleted path stands: a line of its own, or a question; or, with
  // --null, among the paths written apart.
  bool ShowsEveryRemoval() const {
    const Names left = DeletionTree(files);
    for (const char* name : {"A", "X", "B", "Y", "C", "D", "Z", "E", "S/A", "S/X", "S/B"}) {
      if (std::find(left.begin(), left.end(), name) != left.end()) continue;
      Text path = Text("\\DEL\\") + name;
      std::replace(path.begin(), path.end(), '/', '\\');
      const Text& output = console.output();
      const Text listed = Text("/del/") + name + '\0';
      if (output.find(path + "\n") == Text::npos &&
          console.listed_paths().find(listed) == Text::npos &&
          output.find(path + " (Oui/Non/Tout) ?") == Text::npos) {
        return false;
      }
    }
    return true;
  }

  // Whether each file in the trash has its info file, and each info file
  // its file.
  bool TrashHoldsOnlyWholeEntries() const {
    const std::string trash = "/home/utilisateur/.local/share/Trash";
    Names files_in_trash;
    if (files.Exists(trash + "/files")) files_in_trash = files.EntryNames(trash + "/files");
    Names infos;
    if (files.Exists(trash + "/info")) {
      for (const std::string& info : files.EntryNames(trash + "/info")) {
        infos.push_back(info.substr(0, info.size() - std::string(".trashinfo").size()));
      }
    }
    return files_in_trash == infos;
  }

  Text LastLine() const {
    const std::vector<Text> lines = console.OutputLines();
    return lines.empty() ? Text() : lines.back();
  }

  MemoryFileSystem files;
  ScriptedConsole console;
};

Text FatalLine(int16_t number) { return "ERREUR FATALE: " + ErrorText(number) + "."; }

// The start of the last-resort report of `number`, without its location.
Text LastResortStart(int16_t number) {
  const Text report = LastResortText(DosError(number));
  return report.substr(0, report.find(" à l'adresse "));
}

class FaultPointsTest : public testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    ScenarioRun counting(GetParam());
    const RunOutcome outcome = counting.Go(GetParam(), &record_);
    ASSERT_EQ(outcome.exit_code, 0) << counting.console.output();
    ASSERT_EQ(DeletionTree(counting.files), GetParam().left);
    for (HostOperation operation : kHostOperations) {
      host_counts_[operation] = counting.files.HostOperationCount(operation);
    }
    for (auto call : {ScriptedConsole::Call::kPrintLine, ScriptedConsole::Call::kReadLine,
                      ScriptedConsole::Call::kWriteListedPath}) {
      console_counts_[call] = counting.console.CallCount(call);
    }
  }

  void TearDown() override {
    std::cout << "[figures] " << GetParam().title << ": failure points injected " << injected_
              << ", survived " << survived_ << "\n";
  }

  // Checks one failed run's ending and what it left in the deletion
  // directory; counts it. A malformed path or an unknown drive met while the
  // deletion directory is identified is left to the scan's own listing, which
  // meets it again; when it does not, the run goes on as without failure.
  void Expect(const ScenarioRun& run, const RunOutcome& outcome,
              const std::vector<Text>& fatal_lines, Names left, const std::string& what,
              size_t service_call, int16_t number) {
    ++injected_;
    bool ended_right = false;
    if (outcome.exit_code == 1) {
      for (const Text& line : fatal_lines) ended_right = ended_right || run.LastLine() == line;
      // A host failure in the trash names its cause and the trash tried.
      ended_right =
          ended_right ||
          run.LastLine().starts_with(
              FatalLine(kTrashFailure).substr(0, FatalLine(kTrashFailure).size() - 1) + " (");
    }
    // A subdirectory that the host refuses to open or lock is named as
    // unreadable, and the run ends with its summary and 1.
    if (number == kPermissionDenied && outcome.exit_code == 1 &&
        run.console.output().find("\\DEL\\S\\ [ILLISIBLE]\n") != Text::npos &&
        run.LastLine().starts_with("       ")) {
      ended_right = true;
    }
    if (record_.identifies_deletion[service_call] &&
        (number == kBadFileName || number == kDeviceUnavailable) && !ended_right) {
      ended_right = outcome.exit_code == 0;
      left = GetParam().left;
    }
    EXPECT_TRUE(ended_right) << what << ": exit " << outcome.exit_code << ", last line \""
                             << run.LastLine() << "\"";
    EXPECT_EQ(outcome.break_signal, 0) << what;
    EXPECT_EQ(DeletionTree(run.files), left) << what;
    EXPECT_EQ(ReferenceCount(run.files), 6u + 2u) << what;
    const bool whole_trash = run.TrashHoldsOnlyWholeEntries();
    EXPECT_TRUE(whole_trash) << what;
    if (ended_right && whole_trash && DeletionTree(run.files) == left) ++survived_;
  }

  void ExpectLastResort(const ScenarioRun& run, const RunOutcome& outcome, int16_t number,
                        const Names& left, const std::string& what) {
    ++injected_;
    const Text& output = run.console.output();
    const bool reported = output.find(LastResortStart(number)) != Text::npos;
    EXPECT_EQ(outcome.exit_code, 255) << what;
    EXPECT_TRUE(reported) << what << ": " << output;
    EXPECT_EQ(DeletionTree(run.files), left) << what;
    if (outcome.exit_code == 255 && reported && DeletionTree(run.files) == left) ++survived_;
  }

  // The service call during which host operation `operation` made its
  // `nth` call.
  size_t ServiceCallOf(HostOperation operation, int64_t nth) const {
    size_t call = 0;
    for (size_t i = 0; i < record_.host_before_service.size(); ++i) {
      if (record_.host_before_service[i].at(operation) < nth) call = i;
    }
    return call;
  }

  Record record_;
  std::map<HostOperation, int64_t> host_counts_;
  std::map<ScriptedConsole::Call, int> console_counts_;
  int injected_ = 0;
  int survived_ = 0;
};

TEST_P(FaultPointsTest, EveryFileServiceFailureEndsThroughTheFatalLine) {
  const size_t calls = record_.deletion_before_service.size();
  for (size_t k = 1; k <= calls; ++k) {
    for (int16_t number : kServiceErrors) {
      ScenarioRun run(GetParam());
      run.files.FailCall(static_cast<int64_t>(k), number);
      const RunOutcome outcome = run.Go(GetParam());
      Expect(run, outcome, {FatalLine(number)}, record_.deletion_before_service[k - 1],
             "service call " + std::to_string(k) + ", error " + std::to_string(number), k - 1,
             number);
      EXPECT_TRUE(run.ShowsEveryRemoval()) << "service call " << k << ", error " << number << ":\n"
                                           << run.console.output();
    }
  }
}

TEST_P(FaultPointsTest, EveryHostFailureEndsThroughTheFatalLineOfItsClass) {
  for (HostOperation operation : kHostOperations) {
    for (int64_t k = 1; k <= host_counts_[operation]; ++k) {
      for (int error : kHostErrors) {
        ScenarioRun run(GetParam());
        run.files.FailHostOperation(operation, static_cast<int>(k), error);
        const RunOutcome outcome = run.Go(GetParam());
        const size_t service_call = ServiceCallOf(operation, k);
        Expect(run, outcome,
               {FatalLine(ListingErrorNumber(error)), FatalLine(DeletionErrorNumber(error))},
               record_.deletion_before_service[service_call],
               "host operation " + std::to_string(static_cast<int>(operation)) + " call " +
                   std::to_string(k) + ", errno " + std::to_string(error),
               service_call, ListingErrorNumber(error));
        EXPECT_TRUE(run.ShowsEveryRemoval())
            << "host operation " << static_cast<int>(operation) << " call " << k << ":\n"
            << run.console.output();
      }
    }
  }
}

TEST_P(FaultPointsTest, EveryConsoleFailureEndsThroughTheFatalLine) {
  const std::pair<ScriptedConsole::Call, int16_t> failures[] = {
      {ScriptedConsole::Call::kPrintLine, kDeviceFault},
      {ScriptedConsole::Call::kReadLine, kInputPastEnd},
      {ScriptedConsole::Call::kReadLine, kDeviceIoError},
      {ScriptedConsole::Call::kWriteListedPath, kDeviceFault},
  };
  for (const auto& [call, number] : failures) {
    for (int k = 1; k <= console_counts_[call]; ++k) {
      ScenarioRun run(GetParam());
      run.console.FailCall(call, k, number);
      const RunOutcome outcome = run.Go(GetParam());
      Expect(run, outcome, {FatalLine(number)},
             record_.deletion_before_console[call][static_cast<size_t>(k - 1)],
             "console call " + std::to_string(static_cast<int>(call)) + " #" + std::to_string(k) +
                 ", error " + std::to_string(number),
             0, 0);
      // A path that the output refuses is shown on the text's stream.
      if (call == ScriptedConsole::Call::kWriteListedPath) {
        EXPECT_TRUE(run.ShowsEveryRemoval()) << "path #" << k << ":\n" << run.console.output();
      }
    }
  }
}

// The fatal line that cannot be written either: the report of its own
// failure, exit code 255.
TEST_P(FaultPointsTest, FailureOfTheFatalLineGivesTheLastResortReport) {
  const size_t calls = record_.deletion_before_service.size();
  for (size_t k = 1; k <= calls; ++k) {
    ScenarioRun first(GetParam());
    first.files.FailCall(static_cast<int64_t>(k), kDeviceIoError);
    first.Go(GetParam());
    const int fatal_line = first.console.CallCount(ScriptedConsole::Call::kPrintLine);
    ScenarioRun run(GetParam());
    run.files.FailCall(static_cast<int64_t>(k), kDeviceIoError);
    run.console.FailCall(ScriptedConsole::Call::kPrintLine, fatal_line, kDeviceFault);
    const RunOutcome outcome = run.Go(GetParam());
    ExpectLastResort(run, outcome, kDeviceFault, record_.deletion_before_service[k - 1],
                     "service call " + std::to_string(k) + ", then the fatal line");
  }
  for (int k = 1; k <= console_counts_[ScriptedConsole::Call::kPrintLine]; ++k) {
    ScenarioRun run(GetParam());
    run.console.FailCall(ScriptedConsole::Call::kPrintLine, k, kDeviceFault);
    run.console.FailCall(ScriptedConsole::Call::kPrintLine, k + 1, kDeviceFault);
    const RunOutcome outcome = run.Go(GetParam());
    ExpectLastResort(run, outcome, kDeviceFault,
                     record_.deletion_before_console[ScriptedConsole::Call::kPrintLine]
                                                    [static_cast<size_t>(k - 1)],
                     "line " + std::to_string(k) + " and the fatal line");
  }
}

// The check that the two directories differ must not be skipped when the
// deletion directory cannot be identified for a device failure: through a
// link, both name one directory, and every reference file would go.
TEST(SameDirectoryTest, DeviceFailureWhileIdentifyingTheDeletionDirectoryEndsTheRun) {
  for (int16_t number : {24, 25, 27, 57, 70, 71, 72}) {
    MemoryFileSystem files;
    for (const char* name : {"A", "B", "C"}) files.MakeFile(std::string("/ref/") + name);
    files.MakeSymlink("/alias", "/ref");
    files.FailCall(FileServiceCall::kHoldDirectory, 2, number);
    ScriptedConsole console(80, 25, true, true);
    const RunOutcome outcome = RunDupeZap({"\\ref", "\\alias", "/Y"}, files, console);
    EXPECT_EQ(outcome.exit_code, 1) << number;
    EXPECT_EQ(console.OutputLines().back(), FatalLine(number)) << number;
    EXPECT_EQ(files.EntryNames("/ref").size(), 3u) << number;
  }
}

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.title; }

INSTANTIATE_TEST_SUITE_P(Scenarios, FaultPointsTest, testing::ValuesIn(Scenarios()),
                         [](const testing::TestParamInfo<Scenario>& info) {
                           return TestNameOf(info.param.title);
                         });

}  // namespace
