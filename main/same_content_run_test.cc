// Whole runs with --same-content in one process, over the in-memory file
// system and the scripted console: what each comparison reads, failures
// met while reading, files that change between the check and the reading,
// and a break while a file is read.
#include <gtest/gtest.h>

#include <csignal>

#include "dupes/content_compare.h"
#include "main/run.h"
#include "platform/console/doubles/scripted_console.h"
#include "platform/files/doubles/forwarding_file_system.h"
#include "platform/files/doubles/memory_file_system.h"
#include "platform/shared/break_monitor.h"
#include "platform/shared/dos_error.h"

namespace {

const Text kBanner = "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n\n";
constexpr size_t kBuffer = ContentComparer::kBufferSize;

class SameContentRunTest : public testing::Test {
 protected:
  SameContentRunTest() : console(80, 25, true, true) {
    files.MakeDirectory("/ref");
    files.MakeDirectory("/del");
  }
  void Pair(const std::string& name, const std::string& ours, const std::string& theirs) {
    files.MakeFile("/del/" + name, ours);
    files.MakeFile("/ref/" + name, theirs);
  }
  RunOutcome Run(FileSystem& through, const std::vector<std::string>& words = {"/Y"}) {
    std::vector<std::string> arguments = {"--same-content", "\\ref", "\\del"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    return RunDupeZap(arguments, through, console);
  }
  RunOutcome Run() { return Run(files); }
  std::string Output() const { return console.output(); }

  MemoryFileSystem files;
  ScriptedConsole console;
};

// Each file is read once through its buffer, in as many reads as its size
// takes and no more; the files of another size are not opened at all, and
// the reading stops at the first buffer that differs.
TEST_F(SameContentRunTest, ReadsOnlyWhatTheComparisonNeeds) {
  const std::string large(3 * kBuffer + 1, 'x');
  std::string early = large;
  early[10] = 'y';
  Pair("same", large, large);
  Pair("early", early, large);
  Pair("size", "ab", "abc");
  EXPECT_EQ(Run().exit_code, 0) << Output();
  EXPECT_EQ(files.CallCount(FileServiceCall::kOpenForReading), 4);
  // Four reads a side for the files that agree, one a side for the other.
  EXPECT_EQ(files.CallCount(FileServiceCall::kReadFile), 2 * 4 + 2 * 1);
  EXPECT_EQ(files.EntryNames("/del"), (std::vector<std::string>{"early", "size"}));
  EXPECT_NE(Output().find("       2 fichier(s) gardé(s) : contenu différent.\n"), std::string::npos)
      << Output();
}

// A read that the host fails keeps the file as one not compared, and the
// run goes on; a failure of the service itself ends the run through the
// fatal line, with what went before deleted.
TEST_F(SameContentRunTest, ReadFailures) {
  const std::string large(2 * kBuffer, 'x');
  Pair("a", large, large);
  Pair("b", "bb", "bb");
  files.FailHostOperation(HostOperation::kRead, 2, EIO);
  RunOutcome outcome = Run();
  EXPECT_EQ(outcome.exit_code, 1);
  const std::vector<std::string> order = files.EntryNames("/del");
  EXPECT_EQ(order, std::vector<std::string>{"a"});
  EXPECT_EQ(Output(), kBanner +
                          "\\DEL\\a [ILLISIBLE]\n\\DEL\\b\n       1 fichier(s) effacé(s).\n"
                          "       1 fichier(s) non comparé(s).\n");

  MemoryFileSystem other;
  other.MakeFile("/ref/a", "aa");
  other.MakeFile("/del/a", "aa");
  other.MakeFile("/ref/b", "bb");
  other.MakeFile("/del/b", "bb");
  other.FailCall(FileServiceCall::kReadFile, 3, kDeviceIoError);
  ScriptedConsole fatal_console(80, 25, true, true);
  EXPECT_EQ(RunDupeZap({"--same-content", "\\ref", "\\del", "/Y"}, other, fatal_console).exit_code,
            1);
  EXPECT_EQ(fatal_console.output(),
            kBanner + "\\DEL\\a\nERREUR FATALE: Erreur d'E/S du périphérique.\n");
  EXPECT_EQ(other.EntryNames("/del"), std::vector<std::string>{"b"});
}

// Writes into a file as another program would, just before the program
// opens it (or once it read it), so that what it opens or reads is not the
// file as checked.
class WritingAt : public ForwardingFileSystem {
 public:
  WritingAt(MemoryFileSystem& inner, std::string path, std::string contents, int at_open)
      : ForwardingFileSystem(static_cast<FileSystem&>(inner)),
        inner_(inner),
        path_(std::move(path)),
        contents_(std::move(contents)),
        at_open_(at_open) {}
  OpenedFile OpenForReading(HeldDirectory& directory, std::string_view name) override {
    if (++opens_ == at_open_) inner_.WriteFile(path_, contents_);
    return ForwardingFileSystem::OpenForReading(directory, name);
  }

 private:
  MemoryFileSystem& inner_;
  std::string path_;
  std::string contents_;
  int at_open_;
  int opens_ = 0;
};

// Changed between the check and the opening of either side, or while it
// was read: kept and counted as different, even when the bytes end up the
// same.
TEST_F(SameContentRunTest, AFileChangedBeforeOrWhileItIsReadIsKept) {
  for (const auto& [path, at_open] :
       std::vector<std::pair<std::string, int>>{{"/del/a", 1}, {"/ref/a", 2}, {"/del/a", 2}}) {
    MemoryFileSystem fresh;
    fresh.MakeFile("/ref/a", "same");
    fresh.MakeFile("/del/a", "same");
    WritingAt writing(fresh, path, "same", at_open);
    ScriptedConsole quiet(80, 25, true, true);
    EXPECT_EQ(RunDupeZap({"--same-content", "\\ref", "\\del", "/Y"}, writing, quiet).exit_code, 0);
    EXPECT_TRUE(fresh.Exists("/del/a")) << path << at_open;
    EXPECT_EQ(quiet.output(), kBanner +
                                  "       Ancun doublon trouvé de \\REF\\*.* dans \\DEL\\*.*\n"
                                  "       1 fichier(s) gardé(s) : contenu différent.\n")
        << path << at_open;
  }
}

// A break while a file is read ends the run at the next read, before
// anything more is deleted.
class BreakAtRead : public ForwardingFileSystem {
 public:
  explicit BreakAtRead(MemoryFileSystem& inner)
      : ForwardingFileSystem(static_cast<FileSystem&>(inner)) {}
  OpenedFile OpenForReading(HeldDirectory& directory, std::string_view name) override {
    OpenedFile opened = ForwardingFileSystem::OpenForReading(directory, name);
    if (++opens_ == 2) RequestBreak(SIGTERM);
    return opened;
  }

 private:
  int opens_ = 0;
};

TEST_F(SameContentRunTest, ABreakWhileReadingEndsTheRunAtOnce) {
  Pair("a", "aa", "aa");
  Pair("b", "bb", "bb");
  BreakAtRead breaking(files);
  RunOutcome outcome = Run(breaking);
  EXPECT_EQ(outcome.break_signal, SIGTERM);
  EXPECT_EQ(Output(), kBanner + "*Rupture*");
  EXPECT_EQ(files.EntryNames("/del").size(), 2u);
}

// Two names of one inode hold the same bytes: nothing is opened or read.
TEST(ContentComparer, OneInodeIsTheSameWithoutReading) {
  MemoryFileSystem files;
  files.MakeFile("/d/a", "aa");
  auto held = files.HoldDirectory("C:\\d\\*.*");
  const FileStatus status = files.StatusOf(*held, "a");
  ContentComparer comparer;
  EXPECT_EQ(comparer.Compare(files, *held, *held, "a", status, status).verdict,
            ContentVerdict::kSame);
  EXPECT_EQ(files.CallCount(FileServiceCall::kOpenForReading), 0);
}

}  // namespace
