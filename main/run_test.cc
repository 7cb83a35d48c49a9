// Whole runs in one process, over the in-memory file system and the
// scripted console: the stages, the counts and every way a run ends.
#include "main/run.h"

#include <gtest/gtest.h>

#include <csignal>

#include "main/error_text.h"
#include "platform/console/doubles/scripted_console.h"
#include "platform/files/doubles/forwarding_file_system.h"
#include "platform/files/doubles/memory_file_system.h"
#include "platform/shared/break_monitor.h"
#include "platform/shared/dos_error.h"

namespace {

const Text kBanner = "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n\n";

class RunTest : public testing::Test {
 protected:
  RunTest() : console(80, 25, true, true) {
    files.MakeDirectory("/ref");
    files.MakeDirectory("/del");
  }
  void Duplicates(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      files.MakeFile("/ref/" + name);
      files.MakeFile("/del/" + name);
    }
  }
  RunOutcome Run(const std::vector<std::string>& arguments) {
    return RunDupeZap(arguments, files, console);
  }
  std::string Output() const { return console.output(); }

  MemoryFileSystem files;
  ScriptedConsole console;
};

TEST_F(RunTest, FileStillListedAfterItsDeletionIsCountedAsAnError) {
  Duplicates({"a", "b"});
  files.KeepWhenDeleted("/del/a");
  RunOutcome outcome = Run({"\\ref", "\\del", "/Y"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_TRUE(files.Exists("/del/a"));
  EXPECT_FALSE(files.Exists("/del/b"));
  EXPECT_NE(Output().find("\\DEL\\a [ERREUR]\n"), std::string::npos) << Output();
  EXPECT_NE(Output().find("\\DEL\\b\n 1 erreur(s)!\n       1 fichier(s) effacé(s).\n"),
            std::string::npos)
      << Output();
}

TEST_F(RunTest, OnlyFailedDeletionsSayNoDuplicateWasDeleted) {
  Duplicates({"a"});
  files.KeepWhenDeleted("/del/a");
  EXPECT_EQ(Run({"\\ref", "\\del", "/Y"}).exit_code, 1);
  EXPECT_EQ(Output(), kBanner +
                          "\\DEL\\a [ERREUR]\n 1 erreur(s)!\n"
                          "       Ancun doublon trouvé de \\REF\\*.* dans \\DEL\\*.*\n");
}

// A refused deletion ends the run through the fatal line; what was deleted
// before stays deleted.
TEST_F(RunTest, RefusedDeletionEndsTheRun) {
  Duplicates({"a", "b", "c"});
  files.FailCall(FileServiceCall::kRemoveFile, 2, kPathFileAccessError);
  RunOutcome outcome = Run({"\\ref", "\\del", "/Y"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(files.EntryNames("/del").size(), 2u);
  const std::string output = Output();
  EXPECT_EQ(output.substr(output.rfind('\n', output.size() - 2) + 1),
            "ERREUR FATALE: Erreur de chemin/d'accès au fichier.\n");
  EXPECT_EQ(output.find("fichier(s)"), std::string::npos);
}

// Removes a file behind the program's back at its first deletion, as
// another program would.
class RemovingAtFirstDeletion : public ForwardingFileSystem {
 public:
  RemovingAtFirstDeletion(MemoryFileSystem& inner, std::string victim)
      : ForwardingFileSystem(static_cast<FileSystem&>(inner)),
        inner_(inner),
        victim_(std::move(victim)) {}
  bool RemoveFile(HeldDirectory& directory, std::string_view name) override {
    const bool gone = ForwardingFileSystem::RemoveFile(directory, name);
    if (!victim_.empty()) inner_.Remove(victim_);
    victim_.clear();
    return gone;
  }

 private:
  MemoryFileSystem& inner_;
  std::string victim_;
};

TEST_F(RunTest, EntryGoneWhenItsTurnComesIsPassedOver) {
  Duplicates({"a", "b", "c"});
  const std::vector<std::string> order = files.EntryNames("/del");
  RemovingAtFirstDeletion racing(files, "/del/" + order[1]);
  RunOutcome outcome = RunDupeZap({"\\ref", "\\del", "/Y"}, racing, console);
  EXPECT_EQ(outcome.exit_code, 0) << Output();
  EXPECT_TRUE(files.EntryNames("/del").empty());
  EXPECT_EQ(Output(), kBanner + "\\DEL\\" + order[0] + "\n\\DEL\\" + order[2] +
                          "\n       2 fichier(s) effacé(s).\n");
}

// The last copy stays: a duplicate whose reference copy went before its turn
// is passed over, and so is one replaced by a link.
TEST_F(RunTest, DuplicateWhoseReferenceCopyWentIsKept) {
  Duplicates({"a", "b", "c"});
  const std::vector<std::string> order = files.EntryNames("/del");
  RemovingAtFirstDeletion racing(files, "/ref/" + order[1]);
  files.Remove("/del/" + order[2]);
  files.MakeSymlink("/del/" + order[2], "/ref/" + order[2]);
  RunOutcome outcome = RunDupeZap({"\\ref", "\\del", "/Y"}, racing, console);
  EXPECT_EQ(outcome.exit_code, 0) << Output();
  EXPECT_EQ(files.EntryNames("/del"), (std::vector<std::string>{order[1], order[2]}));
  EXPECT_EQ(Output(), kBanner + "\\DEL\\" + order[0] + "\n       1 fichier(s) effacé(s).\n");
}

TEST_F(RunTest, CounterGoesPast32767) {
  std::vector<std::string> names;
  for (int i = 0; i < 32770; ++i) names.push_back("f" + std::to_string(i));
  Duplicates(names);
  EXPECT_EQ(Run({"\\ref", "\\del", "/Y"}).exit_code, 0);
  EXPECT_NE(Output().find("       32770 fichier(s) effacé(s).\n"), std::string::npos);
}

// Every failure of the file services ends the run through the fatal line
// with the error's text.
TEST_F(RunTest, EachFileServiceFailureGivesTheFatalLineOfItsError) {
  for (int16_t number : {24, 25, 27, 53, 57, 64, 68, 70, 71, 72, 75}) {
    MemoryFileSystem fresh;
    fresh.MakeDirectory("/ref");
    fresh.MakeDirectory("/del");
    fresh.MakeFile("/ref/a");
    fresh.MakeFile("/del/a");
    fresh.FailCall(FileServiceCall::kRemoveFile, 1, number);
    ScriptedConsole out(80, 25, true, true);
    RunOutcome outcome = RunDupeZap({"\\ref", "\\del", "/Y"}, fresh, out);
    EXPECT_EQ(outcome.exit_code, 1) << number;
    EXPECT_EQ(out.OutputLines().back(), "ERREUR FATALE: " + ErrorText(number) + ".") << number;
    EXPECT_TRUE(fresh.Exists("/del/a")) << number;
  }
}

// The fatal line that cannot be written gives the last-resort report.
TEST_F(RunTest, FailureWhileTheFatalLineIsWrittenGivesTheLastResortReport) {
  Duplicates({"a"});
  files.SetReadOnly("/del/a");
  console.FailCall(ScriptedConsole::Call::kPrintLine, 3, kDeviceFault);  // banner, empty, fatal
  RunOutcome outcome = Run({"\\ref", "\\del", "/Y"});
  EXPECT_EQ(outcome.exit_code, 255);
  const std::string output = Output();
  EXPECT_NE(output.find("\nDéfaillance du périphérique dans ligne Pas de numéro de ligne dans "
                        "module DUPEZAP  à l'adresse "),
            std::string::npos)
      << output;
  EXPECT_EQ(output.find("ERREUR FATALE"), std::string::npos);
  EXPECT_EQ(console.keys_waited(), 0);  // redirected: no key prompt
}

// The key prompt comes only when neither the output nor the input is
// redirected.
TEST_F(RunTest, LastResortWaitsForAKeyOnlyAtAnUnredirectedConsole) {
  Duplicates({"a"});
  files.SetReadOnly("/del/a");
  struct Streams {
    bool output_redirected, input_redirected;
    int keys;
  };
  for (const Streams& s :
       {Streams{false, false, 1}, Streams{true, false, 0}, Streams{false, true, 0}}) {
    ScriptedConsole screen(80, 25, s.output_redirected, s.input_redirected);
    screen.FailCall(ScriptedConsole::Call::kPrintLine, 3, kDeviceFault);
    EXPECT_EQ(RunDupeZap({"\\ref", "\\del", "/Y"}, files, screen).exit_code, 255);
    EXPECT_EQ(screen.keys_waited(), s.keys) << s.output_redirected << s.input_redirected;
    EXPECT_EQ(screen.output().find("Appuyez sur une touche pour retourner au système") !=
                  std::string::npos,
              s.keys == 1);
  }
}

// A console at which a break request arrives while a key is awaited.
class BreakWhileWaitingForAKey : public ScriptedConsole {
 public:
  explicit BreakWhileWaitingForAKey(int signal_number)
      : ScriptedConsole(80, 25, false, false), signal_number_(signal_number) {}
  void WaitForKey() override {
    RequestBreak(signal_number_);
    ScriptedConsole::WaitForKey();
  }

 private:
  int signal_number_;
};

// A request to stop from outside while the last-resort report waits for a
// key ends the run by that signal, with no second key prompt; a break key
// there ends only the wait.
TEST_F(RunTest, StopRequestDuringTheLastResortKeyPromptEndsTheRunByItsSignal) {
  Duplicates({"a"});
  files.SetReadOnly("/del/a");
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    BreakWhileWaitingForAKey screen(signal_number);
    screen.FailCall(ScriptedConsole::Call::kPrintLine, 3, kDeviceFault);
    const RunOutcome outcome = RunDupeZap({"\\ref", "\\del", "/Y"}, files, screen);
    const bool stops = signal_number != SIGINT;
    EXPECT_EQ(outcome.exit_code, stops ? 128 + signal_number : 255) << signal_number;
    EXPECT_EQ(outcome.break_signal, stops ? signal_number : 0) << signal_number;
    EXPECT_EQ(screen.CallCount(ScriptedConsole::Call::kWaitForKey), 1) << signal_number;
    // A stop ends the prompt's line, then "*Rupture*" on a line of its own.
    EXPECT_EQ(screen.output().ends_with("retourner au système\n*Rupture*\n"), stops)
        << signal_number;
    EXPECT_EQ(PendingBreak(), 0);
  }
}

// A break request noticed at a service call ends the run with "*Rupture*",
// no summary, and the signal to die by.
TEST_F(RunTest, BreakEndsTheRunWithRupture) {
  Duplicates({"a", "b"});
  RequestBreak(SIGINT);
  RunOutcome outcome = Run({"\\ref", "\\del", "/Y"});
  EXPECT_EQ(outcome.break_signal, SIGINT);
  EXPECT_EQ(outcome.exit_code, 130);
  EXPECT_EQ(console.output().substr(console.output().size() - 9), "*Rupture*");
  EXPECT_EQ(console.keys_waited(), 0);
}

// A file system at which a stop request arrives while a file is removed,
// as a signal that comes during the removal's system call.
class StopDuringRemoval : public ForwardingFileSystem {
 public:
  StopDuringRemoval(FileSystem& inner, int signal_number)
      : ForwardingFileSystem(inner), signal_number_(signal_number) {}
  bool RemoveFile(HeldDirectory& directory, std::string_view name) override {
    const bool removed = ForwardingFileSystem::RemoveFile(directory, name);
    RequestBreak(signal_number_);
    return removed;
  }

 private:
  int signal_number_;
};

// A file whose removal a break follows at once is shown all the same, before
// "*Rupture*", and nothing more goes.
TEST_F(RunTest, AFileRemovedJustBeforeABreakIsShown) {
  Duplicates({"a", "b"});
  for (int signal_number : {SIGINT, SIGTERM}) {
    ScriptedConsole screen(80, 25, true, true);
    StopDuringRemoval stopping(files, signal_number);
    const RunOutcome outcome = RunDupeZap({"\\ref", "\\del", "/Y"}, stopping, screen);
    EXPECT_EQ(outcome.break_signal, signal_number);
    const bool a_went = !files.Exists("/del/a");
    EXPECT_NE(a_went, !files.Exists("/del/b")) << "exactly one file goes";
    const Text shown = a_went ? "\\DEL\\a" : "\\DEL\\b";
    EXPECT_EQ(screen.output(), kBanner + shown + "\n*Rupture*") << signal_number;
    files.MakeFile(a_went ? "/del/a" : "/del/b");
  }
}

// With --null every text is the console's, apart from the paths: each file
// listed or removed is written as its host path, once it is settled, and
// its line is shown only when its path could not be written.
TEST_F(RunTest, NullWritesTheHostPathOfEachFileSettled) {
  Duplicates({"a", "b c"});
  for (const char* option : {"/L", "/Y"}) {
    ScriptedConsole screen(80, 25, true, true);
    const RunOutcome outcome = RunDupeZap({"\\ref", "--null", "\\DEL\\", option}, files, screen);
    EXPECT_EQ(outcome.exit_code, 0) << screen.output();
    EXPECT_TRUE(screen.apart_from_listed_paths());
    EXPECT_EQ(screen.listed_paths(), Text("/del/a\0/del/b c\0", 16)) << option;
    EXPECT_EQ(screen.output().find("DEL"), std::string::npos) << screen.output();
    EXPECT_EQ(files.EntryNames("/del").empty(), option == std::string("/Y"));
  }
  for (const char* name : {"/del/a", "/del/b c", "/ref/d", "/del/d"}) files.MakeFile(name);
  console.FailCall(ScriptedConsole::Call::kWriteListedPath, 2, kDeviceFault);
  EXPECT_EQ(Run({"\\ref", "\\del", "/Y", "--null"}).exit_code, 1);
  EXPECT_EQ(files.EntryNames("/del").size(), 1u) << "the run stops at the path not written";
  EXPECT_EQ(Output(), kBanner + "\\DEL\\b c\nERREUR FATALE: Défaillance du périphérique.\n");
  EXPECT_EQ(console.listed_paths(), Text("/del/a\0", 7));
}

// A run that would ask refuses --null before anything is read.
TEST_F(RunTest, NullWithoutYOrLIsRefused) {
  Duplicates({"a"});
  files.FailCall(FileServiceCall::kHoldDirectory, 1, kDeviceFault);
  EXPECT_EQ(Run({"\\ref", "\\del", "--null"}).exit_code, 2);
  EXPECT_EQ(Output(), "Erreur: --null ne va qu'avec /Y ou /L (voir dupezap --help).\n");
  EXPECT_TRUE(console.apart_from_listed_paths());
  EXPECT_TRUE(files.Exists("/del/a"));
}

// A break that follows a removal at once lets its path out first.
TEST_F(RunTest, NullWritesTheFileRemovedJustBeforeABreak) {
  Duplicates({"a", "b"});
  StopDuringRemoval stopping(files, SIGTERM);
  const RunOutcome outcome = RunDupeZap({"\\ref", "\\del", "/Y", "--null"}, stopping, console);
  EXPECT_EQ(outcome.break_signal, SIGTERM);
  EXPECT_EQ(files.EntryNames("/del").size(), 1u);
  EXPECT_EQ(console.listed_paths(), Text(files.Exists("/del/a") ? "/del/b" : "/del/a") + '\0');
  EXPECT_EQ(Output(), kBanner + "*Rupture*");
}

// Each answer is read behind its question, which the console shows again
// when the screen changes while the answer is typed.
TEST_F(RunTest, EachAnswerIsReadBehindItsQuestion) {
  Duplicates({"a"});
  console.AddInput("x");
  console.AddInput("n");
  EXPECT_EQ(Run({"\\ref", "\\del"}).exit_code, 0);
  EXPECT_EQ(console.questions(), (std::vector<Text>(2, "Effacer \\DEL\\a (Oui/Non/Tout) ?")));
}

// At an unredirected console a break key has the key prompt; a request to
// stop from outside (SIGTERM, SIGHUP) ends the run without it, with the
// "*Rupture*" line ended as the prompt ends its own.
TEST_F(RunTest, OnlyABreakKeyWaitsForAKeyAfterRupture) {
  Duplicates({"a"});
  for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    ScriptedConsole screen(80, 25, false, false);
    RequestBreak(signal_number);
    RunOutcome outcome = RunDupeZap({"\\ref", "\\del"}, files, screen);
    EXPECT_EQ(outcome.break_signal, signal_number);
    EXPECT_EQ(outcome.exit_code, 128 + signal_number);
    const bool key_prompt = signal_number == SIGINT || signal_number == SIGQUIT;
    EXPECT_EQ(screen.keys_waited(), key_prompt ? 1 : 0) << signal_number;
    EXPECT_TRUE(screen.output().ends_with(key_prompt ? "*Rupture*\nAppuyez sur une touche pour "
                                                       "retourner au système\n"
                                                     : "*Rupture*\n"))
        << signal_number << screen.output();
  }
}

// The prompt: the cursor goes right after the "?" wherever the question
// ended; when the "?" stands in the last column it is already in place.
TEST_F(RunTest, AnswerIsReadRightAfterTheQuestionMark) {
  struct Case {
    int width;
    size_t name_length;  // the path is "\DEL\" and the name
    std::optional<std::pair<int, int>> move;
  };
  const std::vector<Case> cases = {{80, 49, {{3, 80}}}, {80, 50, std::nullopt},
                                   {80, 51, {{4, 2}}},  {80, 65, {{4, 16}}},
                                   {40, 9, {{4, 40}}},  {40, 10, std::nullopt}};
  for (const Case& c : cases) {
    MemoryFileSystem fresh;
    const std::string name(c.name_length, 'n');
    fresh.MakeFile("/ref/" + name);
    fresh.MakeFile("/del/" + name);
    ScriptedConsole screen(c.width, 25);
    screen.AddInput("n");
    EXPECT_EQ(RunDupeZap({"\\ref", "\\del"}, fresh, screen).exit_code, 0);
    std::vector<std::pair<int, int>> expected;
    if (c.move) expected.push_back(*c.move);
    EXPECT_EQ(screen.cursor_moves(), expected) << c.width << " " << c.name_length;
    EXPECT_TRUE(fresh.Exists("/del/" + name));
  }
}

TEST_F(RunTest, RedirectedOutputLeavesTheCursorAlone) {
  Duplicates({"a"});
  console.AddInput("n");
  EXPECT_EQ(Run({"\\ref", "\\del"}).exit_code, 0);
  EXPECT_TRUE(console.cursor_moves().empty());
  EXPECT_EQ(Output(), kBanner +
                          "Effacer \\DEL\\a (Oui/Non/Tout) ?\nn\n"
                          "       Ancun doublon trouvé de \\REF\\*.* dans \\DEL\\*.*\n");
}

// What a whole run asks of the host, in a deletion directory of duplicates
// and other names: each directory is opened and read as often whatever it
// holds; a name that is no duplicate costs no host call beyond its entry; a
// duplicate costs a status of it and of its reference copy before each
// question, deletion or listed line, and a deletion its removal alone: the
// removal itself tells that the file is gone.
TEST(RunCosts, EachDuplicateCostsItsChecksAndNothingMore) {
  struct Costs {
    int64_t opened, read, stats, removals;
  };
  const auto costs = [](const std::vector<std::string>& arguments, const Text& answer,
                        int duplicates, int others) {
    MemoryFileSystem fresh;
    fresh.MakeDirectory("/ref");
    fresh.MakeDirectory("/del");
    for (int i = 0; i < duplicates; ++i) {
      fresh.MakeFile("/ref/d" + std::to_string(i));
      fresh.MakeFile("/del/d" + std::to_string(i));
    }
    for (int i = 0; i < others; ++i) {
      fresh.MakeFile("/ref/r" + std::to_string(i));
      fresh.MakeFile("/del/k" + std::to_string(i));
    }
    ScriptedConsole screen(80, 25, true, true);
    for (int i = 0; i < duplicates; ++i) screen.AddInput(answer);
    EXPECT_EQ(RunDupeZap(arguments, fresh, screen).exit_code, 0) << screen.output();
    return Costs{fresh.HostOperationCount(HostOperation::kOpenDirectory),
                 fresh.HostOperationCount(HostOperation::kReadEntries),
                 fresh.HostOperationCount(HostOperation::kStatEntry),
                 fresh.HostOperationCount(HostOperation::kRemoveEntry)};
  };
  struct Case {
    std::vector<std::string> arguments;
    Text answer;
    int64_t stats, removals;  // per duplicate
  };
  const Case cases[] = {
      {{"\\ref", "\\del", "/Y"}, "", 2, 1},
      {{"\\ref", "\\del", "/L"}, "", 2, 0},
      {{"\\ref", "\\del"}, "n", 2, 0},
      {{"\\ref", "\\del"}, "o", 2 + 2, 1},
  };
  constexpr int kFew = 20;
  const std::pair<int, int> larger[] = {{2 * kFew, kFew}, {kFew, 2 * kFew}};
  for (const Case& c : cases) {
    const std::string mode = c.arguments.size() == 3 ? c.arguments[2] : c.answer;
    const Costs base = costs(c.arguments, c.answer, kFew, kFew);
    for (const auto& [duplicates, others] : larger) {
      const Costs more = costs(c.arguments, c.answer, duplicates, others);
      const int64_t added = duplicates - kFew;
      EXPECT_EQ(more.opened, base.opened) << mode;
      EXPECT_EQ(more.read, base.read) << mode;
      EXPECT_EQ(more.stats - base.stats, c.stats * added) << mode << " " << duplicates;
      EXPECT_EQ(more.removals - base.removals, c.removals * added) << mode << " " << duplicates;
    }
  }
}

}  // namespace

namespace {

// The parameter checks in one process: the message alone, or the usage
// screen, and their exit codes.
TEST(RunChecks, ParameterMessagesArePrintedAlone) {
  struct Case {
    std::vector<std::string> arguments;
    std::string first_line;
    size_t lines;
    int exit_code;
  };
  const std::vector<Case> cases = {
      {{}, "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie", 15, 0},
      {{"-?", "x"}, "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie", 15, 0},
      {{"ref"}, "Erreur: Paramètre requis manquant.", 1, 2},
      {{"ref", "..\\old"}, "Erreur: ne spécifiez pas d'extensions pour le 2e répertoire.", 1, 2},
      {{"ref", "C:\\TMP*", "/y", "a", "b"},
       "Erreur: ne spécifiez pas d'extensions pour le 2e répertoire.",
       1,
       2},
      {{"My Ref", "del"}, "Erreur: chemin introuvable - MY REF\\*.*", 1, 2},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    ScriptedConsole console(80, 25, true, true);
    EXPECT_EQ(RunDupeZap(c.arguments, files, console).exit_code, c.exit_code);
    const std::vector<Text> lines = console.OutputLines();
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines[0], c.first_line);
  }
}

}  // namespace
