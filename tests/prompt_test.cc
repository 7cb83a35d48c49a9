// Runs without /Y through the real binary at a real terminal: where the
// answer is typed, what each answer does, the editing keys, the break, and
// the terminal left as it was found.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unistr.h>
#include <uniwidth.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/binary_runner.h"
#include "tests/duplicates_fixture.h"
#include "tests/made_locale.h"
#include "tests/pty_session.h"
#include "tests/tmux_screen.h"

namespace {

const char kQuestionEnd[] = " (Oui/Non/Tout) ?";

using PromptTest = DuplicatesTest;

// The question is on the screen and its answer is being read, so that the
// keys typed next reach the line editor and nothing else.
bool AtQuestion(TmuxScreen& screen) {
  return screen.WaitFor("Tout) ?") && screen.WaitForKeyboard();
}

// The question for a path of `length` characters ("D\" and the name) at a
// screen `width` wide: the answer goes right after the "?", or to column 1
// of the next row when the "?" stands in the last column. With --trash the
// question opens with "Mettre à la corbeille " instead of "Effacer ".
struct PlaceCase {
  int width;
  int path_length;
  bool trash = false;
};

class AnswerPlace : public PromptTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(AnswerPlace, IsRightAfterTheQuestionMark) {
  const auto [width, length, trash] = GetParam();
  const std::string name(static_cast<size_t>(length - 2), 'n');
  Duplicates({name});
  std::vector<std::string> arguments = {"ref", "d"};
  if (trash) arguments.push_back("--trash");
  TmuxScreen screen(arguments, tree.root(), width, 25);
  ASSERT_TRUE(screen.WaitFor("?") && screen.WaitFor("Tout)"));
  const int banner_rows = (68 + width - 1) / width;
  const int question_length = length + (trash ? 39 : 25);
  const int last_row = banner_rows + 2 + (question_length - 1) / width;
  const int last_column = (question_length - 1) % width + 1;
  const int row = last_column == width ? last_row + 1 : last_row;
  const int column = last_column == width ? 1 : last_column + 1;
  EXPECT_TRUE(screen.WaitForCursor(row, column))
      << "cursor at " << screen.CursorRow() << "," << screen.CursorColumn();
  ASSERT_TRUE(screen.WaitForKeyboard());
  screen.Type("n");
  // The character in that column: every character of these rows takes one
  // column, "à" two bytes.
  auto typed_in_place = [&] {
    const std::vector<std::string> rows = screen.Rows();
    if (rows.size() < static_cast<size_t>(row)) return false;
    int at_column = 0;
    for (char c : rows[row - 1]) {
      if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
      if (++at_column == column) return c == 'n';
    }
    return false;
  };
  EXPECT_TRUE(screen.WaitUntil(typed_in_place));
  screen.Keys({"Enter"});
  EXPECT_TRUE(screen.WaitFor("Ancun doublon"));
  EXPECT_EQ(screen.WaitForExit(), 0);
  EXPECT_TRUE(tree.Exists("d/" + name));
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerPlace,
                         testing::Values(PlaceCase{80, 54}, PlaceCase{80, 55}, PlaceCase{80, 70},
                                         PlaceCase{40, 14}, PlaceCase{40, 15}, PlaceCase{40, 54},
                                         PlaceCase{40, 55}, PlaceCase{40, 70},
                                         PlaceCase{80, 40, true}, PlaceCase{80, 41, true},
                                         PlaceCase{40, 41, true}, PlaceCase{40, 60, true}));

// What the typed keys make of the answer: whether the file goes, and how
// often the question or the retyping message is shown.
struct AnswerCase {
  std::string keys;
  bool deleted;
  int questions;
  int retypes;
};

class Answers : public PromptTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, DecideTheFile) {
  const AnswerCase& c = GetParam();
  Duplicates({"a"});
  PtySession session({"ref", "d"}, tree.root());
  ASSERT_TRUE(session.WaitForQuestion());
  session.Send(c.keys);
  EXPECT_EQ(session.Wait(), 0) << session.output();
  EXPECT_EQ(tree.Exists("d/a"), !c.deleted) << session.output();
  EXPECT_EQ(Occurrences(session.output(), kQuestionEnd), c.questions) << session.output();
  EXPECT_EQ(Occurrences(session.output(), "Recommencer depuis le début"), c.retypes);
  EXPECT_TRUE(SameSettings(session.Settings(), session.initial_settings()));
}

const char kLeft[] = "\x1b[D";
const char kHome[] = "\x1b[H";
const char kDel[] = "\x1b[3~";
const char kIns[] = "\x1b[2~";

INSTANTIATE_TEST_SUITE_P(
    Cases, Answers,
    testing::Values(AnswerCase{"o\r", true, 1, 0}, AnswerCase{"O\r", true, 1, 0},
                    AnswerCase{"oui\r", true, 1, 0}, AnswerCase{"n\r", false, 1, 0},
                    AnswerCase{"non\r", false, 1, 0}, AnswerCase{"t\r", true, 1, 0},
                    AnswerCase{"tout\r", true, 1, 0}, AnswerCase{"   \to\r", true, 1, 0},
                    AnswerCase{"\xC2\xBA\r", true, 1, 0},  // º answers yes
                    // Any character can be typed and edited; only what
                    // upper-cases to O, N or T means something.
                    AnswerCase{"€\x7fo\r", true, 1, 0}, AnswerCase{"日本\x7f\x7fn\r", false, 1, 0},
                    AnswerCase{"日\rn\r", false, 2, 0}, AnswerCase{"ô\rn\r", false, 2, 0},
                    AnswerCase{"ÿ\rª\rn\r", false, 3, 0},
                    // An accent typed as a combining mark makes the letter it
                    // composes, as typed precomposed: ó and "o" with an acute
                    // accent are no yes, ñ no no.
                    AnswerCase{"ó\rn\r", false, 2, 0}, AnswerCase{"o\u0301\rn\r", false, 2, 0},
                    AnswerCase{"o\u0301ui\rn\r", false, 2, 0},
                    AnswerCase{"n\u0303on\ro\r", true, 2, 0},
                    AnswerCase{"o\u0331\rn\r", false, 2, 0},  // a mark of no letter
                    AnswerCase{std::string("😀o") + "\x1b[D\x1b[D\x1b[3~\r", true, 1, 0},
                    // Esc, then "Oui" or "[n" typed at once, in one burst.
                    AnswerCase{"non\x1bOui\r", true, 1, 0},
                    AnswerCase{"non\x1b[n\ro\r", true, 2, 0}, AnswerCase{"x\rn\r", false, 2, 0},
                    AnswerCase{"\rn\r", false, 2, 0}, AnswerCase{"o,n\rn\r", false, 1, 1},
                    AnswerCase{"nx\x7f\x7fo\r", true, 1, 0},  // Backspace
                    AnswerCase{std::string("xo") + kHome + kDel + "\r", true, 1, 0},
                    // Overtype first: the comma is typed over; with Ins it stays.
                    AnswerCase{std::string("o,") + kLeft + "x\r", true, 1, 0},
                    AnswerCase{std::string("o,") + kLeft + kIns + "x\rn\r", false, 1, 1}));

// Esc alone erases the line; it is told from the start of a key's escape
// sequence by the pause after it, or by a key right behind it that no
// sequence goes on with (the keys below come in one write).
TEST_F(PromptTest, EscErasesTheLine) {
  Duplicates({"a"});
  PtySession session({"ref", "d"}, tree.root());
  ASSERT_TRUE(session.WaitForQuestion());
  session.Send("n\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  session.Send("o\r");
  EXPECT_EQ(session.Wait(), 0);
  EXPECT_FALSE(tree.Exists("d/a")) << session.output();
  Duplicates({"a"});
  PtySession quick({"ref", "d"}, tree.root());
  ASSERT_TRUE(quick.WaitForQuestion());
  quick.Send("n\x1bo\r");
  EXPECT_EQ(quick.Wait(), 0);
  EXPECT_FALSE(tree.Exists("d/a")) << quick.output();
}

TEST_F(PromptTest, AnswerToutDeletesTheRestWithoutAsking) {
  Duplicates({"a", "b", "c"});
  PtySession session({"ref", "d"}, tree.root());
  ASSERT_TRUE(session.WaitForQuestion());
  session.Send("t\r");
  EXPECT_EQ(session.Wait(), 0);
  EXPECT_EQ(Occurrences(session.output(), kQuestionEnd), 1);
  // The question, then every path deleted, this one included.
  EXPECT_EQ(Occurrences(session.output(), "D\\"), 4) << session.output();
  EXPECT_NE(session.output().find("3 fichier(s) effacé(s)."), std::string::npos);
  EXPECT_TRUE(tree.Names("d").empty());
}

TEST_F(PromptTest, LineHoldsAtMost255Characters) {
  Duplicates({"a"});
  PtySession session({"ref", "d"}, tree.root(), 25, 80);
  ASSERT_TRUE(session.WaitForQuestion());
  const size_t before = session.output().size();
  session.Send(std::string(300, 'n'));
  ASSERT_TRUE(session.WaitFor(std::string(45, '\a')));
  EXPECT_EQ(Occurrences(session.output().substr(before), "n"), 255);
  session.Send("\r");
  EXPECT_EQ(session.Wait(), 0);
  EXPECT_TRUE(tree.Exists("d/a"));
}

// A break while an answer is awaited: "*Rupture*" right behind the question,
// the key prompt on the next row, a death by the signal after a key.
struct BreakCase {
  std::string key;
  int signal_number;
};

class BreakWhileAsking : public PromptTest, public testing::WithParamInterface<BreakCase> {};

TEST_P(BreakWhileAsking, EndsTheRunAsTheSignalDoes) {
  Duplicates({"a", "b"});
  PtySession session({"ref", "d"}, tree.root());
  ASSERT_TRUE(session.WaitForQuestion());
  if (GetParam().key.empty()) {
    session.SendSignal(GetParam().signal_number);
  } else {
    session.Send(GetParam().key);
  }
  ASSERT_TRUE(session.WaitFor("retourner au système")) << session.output();
  EXPECT_TRUE(std::regex_search(
      session.output(),
      std::regex(
          R"(\?\r*\n?(\x1b\[[0-9;]*[A-Za-z])*\*Rupture\*\r*\nAppuyez sur une touche pour retourner au système)")))
      << session.output();
  // Keys typed during the prompt's pause are discarded, and not echoed: the
  // key comes after.
  session.Send("w");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  session.Send("x");
  EXPECT_EQ(session.Wait(), 128 + GetParam().signal_number);
  EXPECT_TRUE(tree.Exists("d/a") && tree.Exists("d/b"));
  EXPECT_EQ(session.output().find("fichier(s)"), std::string::npos);
  const std::string after_prompt =
      session.output().substr(session.output().find("retourner au système"));
  EXPECT_EQ(after_prompt.find_first_of("wx"), std::string::npos) << after_prompt;
  EXPECT_TRUE(SameSettings(session.Settings(), session.initial_settings()));
}

INSTANTIATE_TEST_SUITE_P(Cases, BreakWhileAsking,
                         testing::Values(BreakCase{"\x03", SIGINT}, BreakCase{"\x1c", SIGQUIT},
                                         BreakCase{"", SIGINT}));

// A request to stop from outside while an answer is awaited, with part of it
// typed: "*Rupture*", the terminal as it was, a death by the signal, and no
// key prompt. No key is ever sent, so a run that waited for one would not
// end at all.
TEST_F(PromptTest, StopRequestWhileAskingEndsTheRunWithoutWaitingForAKey) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    Duplicates({"a", "b"});
    PtySession session({"ref", "d"}, tree.root());
    ASSERT_TRUE(session.WaitForQuestion());
    session.Send("ou");
    ASSERT_TRUE(session.WaitUntil([](const std::string& output) {
      return output.substr(output.rfind('?')).find("ou") != std::string::npos;
    }));
    session.SendSignal(signal_number);
    EXPECT_EQ(session.Wait(), 128 + signal_number) << session.output();
    EXPECT_NE(session.output().find("*Rupture*"), std::string::npos) << session.output();
    EXPECT_EQ(session.output().find("Appuyez sur une touche"), std::string::npos);
    EXPECT_EQ(session.output().find("fichier(s)"), std::string::npos);
    EXPECT_TRUE(tree.Exists("d/a") && tree.Exists("d/b"));
    EXPECT_TRUE(SameSettings(session.Settings(), session.initial_settings())) << signal_number;
  }
}

// A terminal that closes while a question waits: the run ends by SIGHUP,
// without waiting for a key that nobody can press, every time, whether the
// read sees the hang-up before the signal comes or the signal comes first.
// Run as the terminal's session leader the program gets the kernel's SIGHUP
// too; under a shell that catches SIGHUP itself (as a login shell does before
// it passes it on) only the read tells of the hang-up, and the shell ends
// with the program's status.
TEST_F(PromptTest, ClosedTerminalEndsTheRunAtOnce) {
  Duplicates({"a"});
  const std::vector<std::string> shell = {"/bin/sh", "-c", "trap : HUP; \"$0\" \"$@\"; exit $?"};
  for (int run = 0; run < 20; ++run) {
    PtySession session({"ref", "d"}, tree.root(), 25, 80, {},
                       run % 2 == 0 ? std::vector<std::string>{} : shell);
    ASSERT_TRUE(session.WaitForQuestion()) << run;
    session.HangUp();
    EXPECT_EQ(session.Wait(), 128 + SIGHUP) << "run " << run;
    EXPECT_TRUE(tree.Exists("d/a"));
  }
}

// A run started with the signal of a key ignored (by a shell's trap, or as a
// background job): the key means nothing at a question, as any key without
// a meaning (a beep), and the answer after it is read as typed. The shell
// runs it as a job of its own (set -m), where a stop would stop it.
struct IgnoredKeyCase {
  const char* ignored;  // the signals, as trap names them
  std::string keys;
};

class IgnoredSignalKey : public PromptTest, public testing::WithParamInterface<IgnoredKeyCase> {};

TEST_P(IgnoredSignalKey, MeansNothingAtAQuestion) {
  Duplicates({"a"});
  PtySession session(
      {"ref", "d"}, tree.root(), 25, 80, {},
      {"/bin/sh", "-c", std::string("trap '' ") + GetParam().ignored + "; set -m; \"$0\" \"$@\""});
  ASSERT_TRUE(session.WaitForQuestion());
  const size_t asked = session.output().size();
  session.Send(GetParam().keys);
  ASSERT_TRUE(session.WaitForCount("\a", static_cast<int>(GetParam().keys.size())))
      << session.output().substr(asked);
  session.Send("o\r");
  EXPECT_EQ(session.Wait(), 0) << session.output();
  EXPECT_EQ(session.output().find("*Rupture*"), std::string::npos);
  EXPECT_FALSE(tree.Exists("d/a"));
  EXPECT_TRUE(SameSettings(session.Settings(), session.initial_settings()));
}

INSTANTIATE_TEST_SUITE_P(Cases, IgnoredSignalKey,
                         testing::Values(IgnoredKeyCase{"INT QUIT", "\x03\x1c"},
                                         IgnoredKeyCase{"TSTP", "\x1a"}));

// A terminal that closes while the deletions without asking write their
// paths to it (and wait for it: nothing reads the terminal) ends the run as
// SIGHUP does, under a shell that keeps the kernel's SIGHUP to itself too.
TEST_F(PromptTest, ClosedTerminalWhileDeletingWithoutAskingEndsTheRunAsSighup) {
  std::vector<std::string> names;
  for (int i = 0; i < 8000; ++i) names.push_back("n" + std::to_string(i));
  Duplicates(names);
  PtySession session({"ref", "d", "/Y"}, tree.root(), 25, 80, {},
                     {"/bin/sh", "-c", "trap : HUP; \"$0\" \"$@\"; exit $?"});
  // Held by its output, which nobody reads.
  ASSERT_TRUE(session.WaitUntil([&](const std::string&) {
    return tree.Names("d").size() < names.size();
  })) << session.output();
  session.HangUp();
  EXPECT_EQ(session.Wait(), 128 + SIGHUP);
  EXPECT_TRUE(tree.Names("ref").size() == names.size());
}

// A request to stop while the key prompt after a break key waits ends the
// run at once, by the signal that asked for it.
TEST_F(PromptTest, StopRequestDuringTheKeyPromptEndsTheRunAtOnce) {
  Duplicates({"a"});
  PtySession session({"ref", "d"}, tree.root());
  ASSERT_TRUE(session.WaitForQuestion());
  session.Send("\x03");
  ASSERT_TRUE(session.WaitFor("retourner au système")) << session.output();
  session.SendSignal(SIGTERM);
  EXPECT_EQ(session.Wait(), 128 + SIGTERM);
  EXPECT_EQ(Occurrences(session.output(), "*Rupture*"), 1) << session.output();
  EXPECT_TRUE(SameSettings(session.Settings(), session.initial_settings()));
}

TEST_F(PromptTest, TerminalIsRestoredOnEveryEnd) {
  Duplicates({"a"});
  tree.MakeReadOnly("d/a");
  struct End {
    std::vector<std::string> arguments;
    std::string keys;
    int exit_code;
  };
  for (const End& end : std::vector<End>{{{}, "", 0},
                                         {{"ref"}, "", 2},
                                         {{"ref", "d"}, "o\r", 1},  // fatal line
                                         {{"ref", "d"}, "n\r", 0}}) {
    PtySession session(end.arguments, tree.root());
    if (!end.keys.empty()) {
      ASSERT_TRUE(session.WaitForQuestion());
      session.Send(end.keys);
    }
    EXPECT_EQ(session.Wait(), end.exit_code) << session.output();
    EXPECT_TRUE(SameSettings(session.Settings(), session.initial_settings()));
  }
}

// Answers read from a file: each answer follows its question in the output;
// a file that ends too early ends the run with error kInputPastEnd.
TEST_F(PromptTest, AnswersFromAFileThatEndsTooEarly) {
  Duplicates({"a", "b"});
  BinaryRun run = RunDupezap({"ref", "d"}, {.directory = tree.root(), .input = "n\n"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(Occurrences(run.out, kQuestionEnd), 2);
  EXPECT_NE(run.out.find("?\nn\nEffacer D\\"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nERREUR FATALE: L'entrée dépasse la fin de fichier..\n"),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(tree.Exists("d/a") && tree.Exists("d/b"));
}

TEST_F(PromptTest, AnswersFromAFile) {
  Duplicates({"a", "b"});
  BinaryRun run = RunDupezap({"ref", "d"}, {.directory = tree.root(), .input = "x\r\no\nt\n"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("       2 fichier(s) effacé(s).\n"), std::string::npos) << run.out;
  EXPECT_TRUE(tree.Names("d").empty());
}

// Answers read from a file are composed as typed ones are: "o" and an acute
// accent are "ó", which asks again; the file goes at the plain "o".
TEST_F(PromptTest, AnswersFromAFileAreReadComposed) {
  Duplicates({"a"});
  BinaryRun run =
      RunDupezap({"ref", "d"}, {.directory = tree.root(), .input = "o\u0301\nO\u0301ui\no\n"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(Occurrences(run.out, kQuestionEnd), 3) << run.out;
  EXPECT_NE(run.out.find("       1 fichier(s) effacé(s).\n"), std::string::npos) << run.out;
  EXPECT_TRUE(tree.Names("d").empty());
}

// Output that cannot be written is a device failure; the fatal line cannot
// be written either, so the last-resort report goes to the error stream.
TEST_F(PromptTest, FullOutputGivesTheLastResortReport) {
  Duplicates({"a"});
  BinaryRun run =
      RunDupezap({"ref", "d", "/Y"}, {.directory = tree.root(), .output_file = "/dev/full"});
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_TRUE(std::regex_match(
      run.err, std::regex("\nDéfaillance du périphérique dans ligne Pas de numéro de ligne dans "
                          "module DUPEZAP  à l'adresse [0-9A-F]{4}:[0-9A-F]{4}\n")))
      << run.err;
  EXPECT_TRUE(tree.Exists("d/a"));
}

}  // namespace

namespace {

// A program that answers through pipes sees each question before it has to
// answer it, although redirected output is otherwise held back.
TEST_F(PromptTest, QuestionReachesAPipeBeforeTheAnswerIsRead) {
  Duplicates({"a", "b"});
  int to_child[2], from_child[2];
  ASSERT_EQ(pipe(to_child), 0);
  ASSERT_EQ(pipe(from_child), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // Whatever way the test ends, the program and the pipes go with it.
  struct Reaped {
    pid_t& child;
    int (&to_child)[2];
    int (&from_child)[2];
    ~Reaped() {
      if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
      }
      for (int fd : {to_child[1], from_child[0]}) {
        if (fd >= 0) close(fd);
      }
    }
  } reaped{child, to_child, from_child};
  if (child == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    close(to_child[1]);
    close(from_child[0]);
    setsid();
    if (chdir(tree.root().c_str()) != 0) _exit(126);
    ExecDupezap({"ref", "d"});
  }
  close(to_child[0]);
  close(from_child[1]);
  std::string seen;
  for (int answered = 0; answered < 2;) {
    pollfd fd{from_child[0], POLLIN, 0};
    ASSERT_GT(poll(&fd, 1, 10000), 0) << "no question came: " << seen;
    char buffer[4096];
    ssize_t n = read(from_child[0], buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    seen.append(buffer, static_cast<size_t>(n));
    if (Occurrences(seen, kQuestionEnd) > answered) {
      ASSERT_EQ(write(to_child[1], "n\n", 2), 2);
      ++answered;
    }
  }
  close(to_child[1]);
  to_child[1] = -1;
  int status = 0;
  waitpid(child, &status, 0);
  child = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(tree.Exists("d/a") && tree.Exists("d/b"));
}

}  // namespace

namespace {

// Directories typed as a shell completes them ask about the path as typed.
TEST_F(PromptTest, QuestionShowsThePathAsTheDirectoryWasTyped) {
  struct Form {
    std::string reference, deletion, question;
  };
  for (const Form& form : std::vector<Form>{{"ref/", "d/", "Effacer D/a (Oui/Non/Tout) ?"},
                                            {"ref//", "d\\", "Effacer D\\a (Oui/Non/Tout) ?"},
                                            {"ref", "d//", "Effacer D//a (Oui/Non/Tout) ?"}}) {
    Duplicates({"a"});
    BinaryRun run =
        RunDupezap({form.reference, form.deletion}, {.directory = tree.root(), .input = "o\n"});
    EXPECT_NE(run.out.find(form.question + "\no\n       1 fichier(s) effacé(s).\n"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(tree.Exists("d/a"));
  }
}

}  // namespace

namespace {

// What the screen shows after Ctrl+C at a question: "*Rupture*" right behind
// the "?", the key prompt on the next row, and the end after a key.
TEST_F(PromptTest, BreakAtAQuestionAsTheScreenShowsIt) {
  Duplicates({"a"});
  TmuxScreen screen({"ref", "d"}, tree.root(), 80, 25);
  ASSERT_TRUE(AtQuestion(screen));
  screen.Keys({"C-c"});
  ASSERT_TRUE(screen.WaitFor("retourner au syst"));
  std::vector<std::string> rows = screen.Rows();
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[2], "Effacer D\\a (Oui/Non/Tout) ?*Rupture*");
  EXPECT_EQ(rows[3], "Appuyez sur une touche pour retourner au système");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  screen.Type("x");
  EXPECT_EQ(screen.WaitForExit(), 130);
  EXPECT_TRUE(tree.Exists("d/a"));
}

}  // namespace

namespace {

// `text` laid out on rows `width` columns wide from the start of a row, as
// a terminal shows it: a wide character takes two columns and goes to the
// next row when it does not fit the rest of one. Gives the rows, trailing
// blanks dropped, and sets `cursor_place` to the row (from 0) and column
// (from 1) behind the first `before` bytes.
std::vector<std::string> Layout(const std::string& text, int width, size_t before,
                                std::pair<size_t, int>& cursor_place) {
  std::vector<std::string> rows(1);
  int column = 1;
  cursor_place = {0, 1};
  for (size_t at = 0; at < text.size();) {
    ucs4_t code = 0;
    const int length = std::max(
        1, u8_mbtoucr(&code, reinterpret_cast<const uint8_t*>(text.data() + at), text.size() - at));
    const int columns = std::max(0, uc_width(code, "UTF-8"));
    if (column + columns - 1 > width) {
      rows.emplace_back();
      column = 1;
    }
    rows.back() += text.substr(at, static_cast<size_t>(length));
    column += columns;
    at += static_cast<size_t>(length);
    if (at == before) cursor_place = {rows.size() - 1, column};
  }
  if (cursor_place.second > width) cursor_place = {cursor_place.first + 1, 1};
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  if (rows.back().empty() && rows.size() > 1) rows.pop_back();
  return rows;
}

// Whether the screen (rows from 1, trailing blanks dropped; the cursor)
// ends with `question` and `answer` laid out for `width` columns from the
// start of a row, nothing after them, and the cursor `cursor` bytes into
// the answer: the question asked last, whole, as it is being answered.
bool ShowsLast(const std::vector<std::string>& rows, int cursor_row, int cursor_column,
               const std::string& question, const std::string& answer, size_t cursor, int width) {
  // The question's first word opens its first row: "Effacer ", or "Mettre "
  // for the trash's question.
  const std::string opening = question.substr(0, question.find(' ') + 1);
  size_t start = rows.size();
  for (size_t i = rows.size(); i-- > 0;) {
    if (rows[i].starts_with(opening)) {
      start = i;
      break;
    }
  }
  if (start == rows.size()) return false;
  std::pair<size_t, int> place;
  const std::vector<std::string> expected =
      Layout(question + answer, width, question.size() + cursor, place);
  size_t row = start;
  for (const std::string& shown : expected) {
    if (row >= rows.size() || rows[row] != shown) return false;
    ++row;
  }
  for (; row < rows.size(); ++row) {
    if (!rows[row].empty()) return false;
  }
  return static_cast<size_t>(cursor_row) == start + 1 + place.first &&
         cursor_column == place.second;
}

bool ShowsLast(TmuxScreen& screen, const std::string& question, const std::string& answer,
               size_t cursor, int width) {
  return ShowsLast(screen.Rows(), screen.CursorRow(), screen.CursorColumn(), question, answer,
                   cursor, width);
}

// How many rows of the screen begin with `text`.
int RowsBeginning(const std::vector<std::string>& rows, const std::string& text) {
  int count = 0;
  for (const std::string& row : rows) count += row.starts_with(text);
  return count;
}

int QuestionsShown(const std::vector<std::string>& rows) { return RowsBeginning(rows, "Effacer "); }

// The question that the last row beginning one shows.
std::string LastQuestion(const std::vector<std::string>& rows) {
  std::string last;
  for (const std::string& row : rows) {
    if (row.starts_with("Effacer ")) last = row.substr(0, row.find(kQuestionEnd) + 17);
  }
  return last;
}

// Ctrl+Z at a question gives the terminal back to the shell; after fg the
// question is shown again on a fresh line with the answer typed so far and
// the cursor where it was within it, and the run goes on from there. A stop
// by a signal from outside does the same.
TEST_F(PromptTest, StopAtAQuestionShowsItAgainAfterFg) {
  Duplicates({"a", "b"});
  TmuxScreen screen({"ref", "d"}, tree.root(), 80, 40, TmuxScreen::Shell::kInteractive);
  ASSERT_TRUE(AtQuestion(screen));
  const std::string first = LastQuestion(screen.Rows());
  ASSERT_TRUE(first.starts_with("Effacer D\\")) << Dump(screen.Rows());
  auto stops = [&] { return RowsBeginning(screen.Rows(), "[1]+  Stopped"); };
  screen.Type("xo");
  screen.Keys({"Left"});
  ASSERT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, first, "xo", 1, 80); }));
  screen.Keys({"C-z"});
  ASSERT_TRUE(screen.WaitUntil([&] { return stops() == 1; }));
  EXPECT_TRUE(tree.Exists("d/a") && tree.Exists("d/b"));
  screen.ResumeInForeground();
  EXPECT_TRUE(screen.WaitUntil([&] {
    return QuestionsShown(screen.Rows()) == 2 && ShowsLast(screen, first, "xo", 1, 80);
  })) << Dump(screen.Rows());
  ASSERT_TRUE(screen.WaitForKeyboard());
  // Home and Del make "o" of "xo": the cursor was where the screen shows it.
  screen.Keys({"Home", "DC", "Enter"});
  ASSERT_TRUE(screen.WaitUntil([&] { return QuestionsShown(screen.Rows()) == 3; }));
  ASSERT_TRUE(screen.WaitForKeyboard());
  const std::string second = LastQuestion(screen.Rows());
  EXPECT_NE(second, first);
  screen.Type("n");
  ASSERT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, second, "n", 1, 80); }));
  kill(screen.ProgramPid(), SIGTSTP);
  ASSERT_TRUE(screen.WaitUntil([&] { return stops() == 2; })) << Dump(screen.Rows());
  screen.ResumeInForeground();
  EXPECT_TRUE(screen.WaitUntil([&] {
    return QuestionsShown(screen.Rows()) == 4 && ShowsLast(screen, second, "n", 1, 80);
  })) << Dump(screen.Rows());
  ASSERT_TRUE(screen.WaitForKeyboard());
  screen.Keys({"Enter"});
  EXPECT_TRUE(screen.WaitFor("1 fichier(s) effac"));
  EXPECT_EQ(screen.WaitForExit(), 0);
  EXPECT_EQ(tree.Names("d").size(), 1u);
}

// Whether the process has stopped.
bool Stopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t name_end = line.rfind(')');
  return name_end != std::string::npos && line.compare(name_end, 3, ") T") == 0;
}

// A run stopped at a question and continued in the background (bg) leaves
// the screen to the shell and stops again, as a read of the terminal would
// stop it; once in the foreground (fg) it shows the question anew with the
// answer typed so far at once, without waiting for a key, and reads the
// answer on.
TEST_F(PromptTest, ContinuedInTheBackgroundTheQuestionComesBackOnlyInTheForeground) {
  Duplicates({"a"});
  TmuxScreen screen({"ref", "d"}, tree.root(), 80, 40, TmuxScreen::Shell::kInteractive);
  ASSERT_TRUE(AtQuestion(screen));
  const std::string question = LastQuestion(screen.Rows());
  screen.Type("o");
  ASSERT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, question, "o", 1, 80); }));
  screen.Keys({"C-z"});
  ASSERT_TRUE(screen.WaitUntil([&] { return RowsBeginning(screen.Rows(), "[1]+  Stopped") == 1; }));
  const int pid = screen.ProgramPid();
  screen.Type("bg");
  screen.Keys({"Enter"});
  // In the background it stops again, as a read of the terminal would stop
  // it, without waiting for a key: the shell's "fg" then continues it.
  EXPECT_TRUE(screen.WaitUntil([&] { return Stopped(pid); })) << Dump(screen.Rows());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(QuestionsShown(screen.Rows()), 1) << Dump(screen.Rows());
  screen.ResumeInForeground();
  EXPECT_TRUE(screen.WaitUntil([&] {
    return QuestionsShown(screen.Rows()) == 2 && ShowsLast(screen, question, "o", 1, 80);
  })) << Dump(screen.Rows());
  ASSERT_TRUE(screen.WaitForKeyboard());
  screen.Keys({"Enter"});
  EXPECT_TRUE(screen.WaitFor("1 fichier(s) effac"));
  EXPECT_EQ(screen.WaitForExit(), 0);
  EXPECT_FALSE(tree.Exists("d/a"));
}

// The window changes size while a 79-column question waits, with part of the
// answer typed and the cursor moved back into it: each time the question and
// the answer stand again on a fresh line, laid out for the new width, with
// the cursor in its place; several sizes in a row give one question more;
// and the answer goes on as typed.
class NewWindowSize : public PromptTest, public testing::WithParamInterface<std::string> {};

TEST_P(NewWindowSize, ShowsTheQuestionAgain) {
  const std::string name = GetParam();
  Duplicates({name});
  const std::string question = "Effacer D\\" + name + kQuestionEnd;
  const int height = 60;
  TmuxScreen screen({"ref", "d"}, tree.root(), 80, height);
  ASSERT_TRUE(AtQuestion(screen));
  screen.Type("xo");
  screen.Keys({"Home"});
  ASSERT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, question, "xo", 0, 80); }));
  int shown = 1;
  for (int width : {40, 200, 80}) {
    screen.Resize(width, height);
    ++shown;
    EXPECT_TRUE(screen.WaitUntil([&] {
      return QuestionsShown(screen.Rows()) == shown && ShowsLast(screen, question, "xo", 0, width);
    })) << width
        << "\n"
        << Dump(screen.Rows());
  }
  screen.ResizeInARow({40, 200, 120, 80}, height);
  ++shown;
  EXPECT_TRUE(screen.WaitUntil([&] {
    return QuestionsShown(screen.Rows()) == shown && ShowsLast(screen, question, "xo", 0, 80);
  })) << Dump(screen.Rows());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(QuestionsShown(screen.Rows()), shown) << Dump(screen.Rows());
  ASSERT_TRUE(screen.WaitForKeyboard());
  screen.Keys({"DC"});
  EXPECT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, question, "o", 0, 80); }))
      << Dump(screen.Rows());
  screen.Keys({"Enter"});
  EXPECT_TRUE(screen.WaitFor("1 fichier(s) effac"));
  EXPECT_EQ(screen.WaitForExit(), 0);
  EXPECT_FALSE(tree.Exists("d/" + name));
}

// Questions of 79 columns, of ASCII letters or with two wide characters.
INSTANTIATE_TEST_SUITE_P(Names, NewWindowSize,
                         testing::Values(std::string(52, 'n'),
                                         "\u65E5\u672C" + std::string(48, 'n')));

// The trash's question, of 79 columns with its "à" of two bytes, is laid out
// anew at each width as the deletion's is, the answer typed so far behind it.
TEST_F(PromptTest, TheTrashQuestionIsShownAgainAtANewWidth) {
  const std::string name(38, 'n');
  Duplicates({name});
  const std::string question = "Mettre à la corbeille D\\" + name + kQuestionEnd;
  const std::string opening = "Mettre à la corbeille ";
  const int height = 60;
  TmuxScreen screen({"ref", "d", "--trash"}, tree.root(), 80, height);
  ASSERT_TRUE(AtQuestion(screen));
  screen.Type("xn");
  screen.Keys({"Home"});
  ASSERT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, question, "xn", 0, 80); }))
      << Dump(screen.Rows());
  int shown = 1;
  for (int width : {40, 200, 80}) {
    screen.Resize(width, height);
    ++shown;
    EXPECT_TRUE(screen.WaitUntil([&] {
      return RowsBeginning(screen.Rows(), opening) == shown &&
             ShowsLast(screen, question, "xn", 0, width);
    })) << width
        << "\n"
        << Dump(screen.Rows());
  }
  ASSERT_TRUE(screen.WaitForKeyboard());
  screen.Keys({"DC"});
  EXPECT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, question, "n", 0, 80); }))
      << Dump(screen.Rows());
  screen.Keys({"Enter"});
  EXPECT_TRUE(screen.WaitFor("Ancun doublon"));
  EXPECT_EQ(screen.WaitForExit(), 0);
  EXPECT_TRUE(tree.Exists("d/" + name));
}

// The same resizes on a terminal that does not reflow its lines, as xterm or
// the Linux console: what the program wrote, replayed on such a terminal
// model (pyte) with each size at its moment, ends with the question whole,
// the answer behind it, and the cursor in it, where the key typed next lands.
class WithoutReflow : public PromptTest, public testing::WithParamInterface<std::string> {};

// What a terminal that does not reflow its lines shows after `output` (what
// a session read), with the sizes (lines "OFFSET COLUMNS ROWS") it had: its
// rows, and the cursor. False when the replay failed.
bool ReplayWithoutReflow(const TempTree& tree, const std::string& output, const std::string& sizes,
                         std::vector<std::string>& rows, int& cursor_row, int& cursor_column) {
  std::ofstream(tree.Path("screen.out"), std::ios::binary) << output;
  std::ofstream(tree.Path("screen.sizes")) << sizes;
  const std::string command = "/usr/bin/python3 " SCREEN_WITHOUT_REFLOW " " +
                              tree.Path("screen.out") + " " + tree.Path("screen.sizes");
  FILE* replay = popen(command.c_str(), "r");
  if (replay == nullptr) return false;
  std::string replayed;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, replay)) replayed.append(buffer, n);
  if (pclose(replay) != 0) return false;
  std::istringstream lines(replayed);
  lines >> cursor_row >> cursor_column;
  lines.ignore();
  rows.clear();
  for (std::string row; std::getline(lines, row);) rows.push_back(row);
  return true;
}

TEST_P(WithoutReflow, QuestionStaysWhole) {
  const std::string name = GetParam();
  Duplicates({name});
  const std::string question = "Effacer D\\" + name + kQuestionEnd;
  PtySession session({"ref", "d"}, tree.root(), 25, 80);
  // Everything the program writes before it waits for keys again is read.
  auto settle = [&] {
    session.WaitUntil([](const std::string&) { return false; }, std::chrono::milliseconds(300));
  };
  ASSERT_TRUE(session.WaitForQuestion());
  session.Send(std::string("xo") + kHome);
  settle();
  std::string sizes = "0 80 25\n";
  int shown = 1;
  for (int width : {40, 200, 80}) {
    sizes += std::to_string(session.output().size()) + " " + std::to_string(width) + " 25\n";
    session.Resize(25, width);
    ASSERT_TRUE(session.WaitForCount(kQuestionEnd, ++shown)) << width;
    settle();
  }
  session.Send(kDel);
  settle();
  int cursor_row = 0;
  int cursor_column = 0;
  std::vector<std::string> rows;
  ASSERT_TRUE(ReplayWithoutReflow(tree, session.output(), sizes, rows, cursor_row, cursor_column));
  ASSERT_EQ(rows.size(), 25u) << Dump(rows);
  EXPECT_TRUE(ShowsLast(rows, cursor_row, cursor_column, question, "o", 0, 80))
      << cursor_row << "," << cursor_column << "\n"
      << Dump(rows);
  session.Send("\r");
  EXPECT_EQ(session.Wait(), 0);
  EXPECT_FALSE(tree.Exists("d/" + name));
}

// Questions of 79 columns: one of ASCII letters, one whose name holds
// accented letters (one column, two bytes each), one whose name opens with
// two wide characters (two columns each).
INSTANTIATE_TEST_SUITE_P(Names, WithoutReflow,
                         testing::Values(std::string(52, 'n'),
                                         "\u00E9t\u00E9" + std::string(49, 'n'),
                                         "\u65E5\u672C" + std::string(48, 'n')));

// A question that ends exactly in the last column, shown anew on the bottom
// row of the screen, where a move down goes nowhere: the answer typed so far
// stands on the row below the question, as at the first asking, and not
// over the question's start. The question takes 60 columns; the screen is 60
// wide (one full row) or 20 (three). The screen is short and lines stand
// above the program's, so that the question comes back on the bottom row.
constexpr int kFullQuestionColumns = 60;

class QuestionFillingItsRows : public PromptTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    PromptTest::SetUp();
    Duplicates({name});
  }
  const std::string name = std::string(kFullQuestionColumns - 27, 'n');
  const std::string question = "Effacer D\\" + name + kQuestionEnd;
};

TEST_P(QuestionFillingItsRows, ComesBackAfterFgWithTheAnswerBelowIt) {
  const int width = GetParam();
  TmuxScreen screen({"ref", "d"}, tree.root(), width, 12, TmuxScreen::Shell::kInteractive,
                    "seq 100");
  ASSERT_TRUE(AtQuestion(screen));
  screen.Type("abc");
  ASSERT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, question, "abc", 3, width); }))
      << Dump(screen.Rows());
  screen.Keys({"C-z"});
  ASSERT_TRUE(screen.WaitFor("Stopped"));
  screen.ResumeInForeground();
  EXPECT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, question, "abc", 3, width); }))
      << Dump(screen.Rows());
  ASSERT_TRUE(screen.WaitForKeyboard());
  screen.Keys({"BSpace", "BSpace", "BSpace"});
  screen.Type("o");
  EXPECT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, question, "o", 1, width); }))
      << Dump(screen.Rows());
  screen.Keys({"Enter"});
  EXPECT_EQ(screen.WaitForExit(), 0);
  EXPECT_FALSE(tree.Exists("d/" + name));
}

TEST_P(QuestionFillingItsRows, ComesBackAtTheNewWidthWithTheAnswerBelowIt) {
  const int width = GetParam();
  TmuxScreen screen({"ref", "d"}, tree.root(), 80, 12, TmuxScreen::Shell::kPlain, "seq 100");
  ASSERT_TRUE(AtQuestion(screen));
  screen.Type("abc");
  ASSERT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, question, "abc", 3, 80); }));
  screen.Resize(width, 12);
  EXPECT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, question, "abc", 3, width); }))
      << Dump(screen.Rows());
  ASSERT_TRUE(screen.WaitForKeyboard());
  screen.Type("x");
  EXPECT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, question, "abcx", 4, width); }))
      << Dump(screen.Rows());
  screen.Keys({"BSpace", "BSpace", "BSpace", "BSpace"});
  screen.Type("n");
  screen.Keys({"Enter"});
  EXPECT_EQ(screen.WaitForExit(), 0);
  EXPECT_TRUE(tree.Exists("d/" + name));
}

// The same resize replayed on a terminal that does not reflow its lines.
TEST_P(QuestionFillingItsRows, ComesBackAtTheNewWidthWithoutReflow) {
  const int width = GetParam();
  const int height = 12;
  PtySession session({"ref", "d"}, tree.root(), height, 80, {},
                     {"/bin/sh", "-c", "seq 100; exec \"$0\" \"$@\""});
  auto settle = [&] {
    session.WaitUntil([](const std::string&) { return false; }, std::chrono::milliseconds(300));
  };
  ASSERT_TRUE(session.WaitForQuestion());
  session.Send("abc");
  settle();
  std::string sizes = "0 80 " + std::to_string(height) + "\n";
  sizes += std::to_string(session.output().size()) + " " + std::to_string(width) + " " +
           std::to_string(height) + "\n";
  session.Resize(height, width);
  ASSERT_TRUE(session.WaitForCount(kQuestionEnd, 2));
  settle();
  session.Send("x");
  settle();
  int cursor_row = 0;
  int cursor_column = 0;
  std::vector<std::string> rows;
  ASSERT_TRUE(ReplayWithoutReflow(tree, session.output(), sizes, rows, cursor_row, cursor_column));
  EXPECT_TRUE(ShowsLast(rows, cursor_row, cursor_column, question, "abcx", 4, width))
      << cursor_row << "," << cursor_column << "\n"
      << Dump(rows);
  session.Send("\x7f\x7f\x7f\x7fn\r");
  EXPECT_EQ(session.Wait(), 0);
  EXPECT_TRUE(tree.Exists("d/" + name));
}

INSTANTIATE_TEST_SUITE_P(Widths, QuestionFillingItsRows,
                         testing::Values(kFullQuestionColumns, kFullQuestionColumns / 3));

// A question and the answer typed behind it.
using AnsweredLine = std::pair<std::string, std::string>;

// Whether the screen ends with `lines` laid out for `width` columns, each
// from the start of a row right below the one before it, nothing after
// them, and the cursor `cursor` bytes into the last answer.
bool ShowsLastLines(const std::vector<std::string>& rows, int cursor_row, int cursor_column,
                    const std::vector<AnsweredLine>& lines, size_t cursor, int width) {
  const auto& [question, answer] = lines.back();
  if (!ShowsLast(rows, cursor_row, cursor_column, question, answer, cursor, width)) return false;
  size_t start = rows.size();
  while (start > 0 && !rows[start - 1].starts_with("Effacer ")) --start;
  if (start == 0) return false;
  --start;
  for (size_t line = lines.size() - 1; line-- > 0;) {
    std::pair<size_t, int> place;
    const std::vector<std::string> expected =
        Layout(lines[line].first + lines[line].second, width, 0, place);
    if (start < expected.size()) return false;
    start -= expected.size();
    for (size_t row = 0; row < expected.size(); ++row) {
      if (rows[start + row] != expected[row]) return false;
    }
  }
  return true;
}

// An answer at the bottom row of the screen, after a question of a whole
// row (W columns) or of one column less, at 40 and 80 columns: on the
// question's first showing, or on its showing anew after a stop (Ctrl+Z at
// a terminal, SIGSTOP on the replay) or at a new width. The answer runs on
// one or two rows below the question's: each row it needs below the bottom
// row is made by scrolling the text up, so that it never stands over the
// question or over itself, Esc erases it alone, and after Enter the next
// duplicate's question stands right below it.
enum class Redraw { kNone, kStop, kResize };

struct BottomRowCase {
  int width;
  int short_by;  // the question's columns: the width, or one less
  Redraw redraw;
  int answer_rows;  // the rows the answer needs at least: 2 or 3
};

std::string BottomRowCaseName(const testing::TestParamInfo<BottomRowCase>& info) {
  const BottomRowCase& c = info.param;
  const char* redraws[] = {"FirstShowing", "AfterAStop", "AtANewWidth"};
  return "Width" + std::to_string(c.width) + (c.short_by == 0 ? "Full" : "ShortByOne") +
         redraws[static_cast<int>(c.redraw)] + std::to_string(c.answer_rows) + "Rows";
}

class AnswerAtTheBottomRow : public PromptTest, public testing::WithParamInterface<BottomRowCase> {
 protected:
  void SetUp() override {
    PromptTest::SetUp();
    const size_t name_length = static_cast<size_t>(c.width - c.short_by - 27);
    Duplicates({std::string(name_length, 'a'), std::string(name_length, 'b')});
  }

  // "n" and digits, five more than the rows before the last one hold.
  std::string Answer() const {
    std::string answer = "n";
    while (answer.size() < static_cast<size_t>((c.answer_rows - 1) * c.width + 5)) {
      answer += static_cast<char>('0' + answer.size() % 10);
    }
    return answer;
  }

  // The window is this wide at the start: wider when it changes to the
  // width of the case.
  int StartWidth() const { return c.redraw == Redraw::kResize ? c.width + 10 : c.width; }

  const BottomRowCase c = GetParam();
  static constexpr int kHeight = 12;
  // What a shell writes when its job stops and is brought back by fg.
  static constexpr char kShellAtFg[] =
      "\r\n[1]+  Stopped    dupezap ref d\r\n$ fg\r\ndupezap ref d\r\n";
};

TEST_P(AnswerAtTheBottomRow, StandsOnRowsOfItsOwnAtATerminal) {
  TmuxScreen screen(
      {"ref", "d"}, tree.root(), StartWidth(), kHeight,
      c.redraw == Redraw::kStop ? TmuxScreen::Shell::kInteractive : TmuxScreen::Shell::kPlain,
      "seq 100");
  ASSERT_TRUE(AtQuestion(screen));
  const std::string first = LastQuestion(screen.Rows());
  ASSERT_EQ(first.size(), static_cast<size_t>(c.width - c.short_by)) << Dump(screen.Rows());
  auto shows = [&](const std::vector<AnsweredLine>& lines, size_t cursor, int width) {
    return screen.WaitUntil([&] {
      return ShowsLastLines(screen.Rows(), screen.CursorRow(), screen.CursorColumn(), lines, cursor,
                            width);
    });
  };
  screen.Type("n");
  ASSERT_TRUE(shows({{first, "n"}}, 1, StartWidth())) << Dump(screen.Rows());
  if (c.redraw == Redraw::kStop) {
    screen.Keys({"C-z"});
    ASSERT_TRUE(screen.WaitFor("Stopped"));
    screen.ResumeInForeground();
  } else if (c.redraw == Redraw::kResize) {
    screen.Resize(c.width, kHeight);
  }
  if (c.redraw != Redraw::kNone) {
    ASSERT_TRUE(screen.WaitUntil([&] { return QuestionsShown(screen.Rows()) >= 2; }))
        << Dump(screen.Rows());
  }
  EXPECT_TRUE(shows({{first, "n"}}, 1, c.width)) << Dump(screen.Rows());
  if (c.redraw == Redraw::kStop) {
    // Right below the job's command that the shell wrote at fg, no blank row
    // between.
    const std::vector<std::string> rows = screen.Rows();
    size_t last = rows.size();
    while (last > 0 && !rows[last - 1].starts_with("Effacer ")) --last;
    ASSERT_GE(last, 2u) << Dump(rows);
    EXPECT_FALSE(rows[last - 2].empty()) << Dump(rows);
  }
  ASSERT_TRUE(screen.WaitForKeyboard());
  const std::string answer = Answer();
  screen.Type(answer.substr(1));
  EXPECT_TRUE(shows({{first, answer}}, answer.size(), c.width)) << Dump(screen.Rows());
  screen.Keys({"Escape"});
  EXPECT_TRUE(shows({{first, ""}}, 0, c.width)) << Dump(screen.Rows());
  screen.Type(answer);
  EXPECT_TRUE(shows({{first, answer}}, answer.size(), c.width)) << Dump(screen.Rows());
  screen.Keys({"Enter"});
  ASSERT_TRUE(screen.WaitUntil([&] {
    const std::string last = LastQuestion(screen.Rows());
    return !last.empty() && last != first;
  })) << Dump(screen.Rows());
  const std::string second = LastQuestion(screen.Rows());
  EXPECT_TRUE(shows({{first, answer}, {second, ""}}, 0, c.width)) << Dump(screen.Rows());
  ASSERT_TRUE(screen.WaitForKeyboard());
  screen.Type("n");
  screen.Keys({"Enter"});
  EXPECT_EQ(screen.WaitForExit(), 0);
  EXPECT_EQ(tree.Names("d").size(), 2u);
}

// The same on a terminal that does not reflow its lines, with the shell's
// lines of a stop and fg put into the output where the program stopped.
TEST_P(AnswerAtTheBottomRow, StandsOnRowsOfItsOwnWithoutReflow) {
  PtySession session({"ref", "d"}, tree.root(), kHeight, StartWidth(), {},
                     {"/bin/sh", "-c", "seq 100; exec \"$0\" \"$@\""});
  auto settle = [&] {
    session.WaitUntil([](const std::string&) { return false; }, std::chrono::milliseconds(300));
  };
  ASSERT_TRUE(session.WaitForQuestion());
  session.Send("n");
  settle();
  std::string sizes = "0 " + std::to_string(StartWidth()) + " " + std::to_string(kHeight) + "\n";
  size_t stopped_at = std::string::npos;
  int shown = 1;
  if (c.redraw == Redraw::kStop) {
    session.SendSignal(SIGSTOP);
    ASSERT_TRUE(session.WaitUntil([&](const std::string&) { return Stopped(session.pid()); }));
    stopped_at = session.output().size();
    session.SendSignal(SIGCONT);
  } else if (c.redraw == Redraw::kResize) {
    sizes += std::to_string(session.output().size()) + " " + std::to_string(c.width) + " " +
             std::to_string(kHeight) + "\n";
    session.Resize(kHeight, c.width);
  }
  if (c.redraw != Redraw::kNone) {
    ASSERT_TRUE(session.WaitForCount(kQuestionEnd, ++shown));
    settle();
  }
  const std::string answer = Answer();
  session.Send(answer.substr(1));
  settle();
  session.Send("\x1b");
  settle();
  session.Send(answer + "\r");
  ASSERT_TRUE(session.WaitForCount(kQuestionEnd, shown + 1));
  ASSERT_TRUE(session.WaitForKeyboard());
  settle();
  std::string output = session.output();
  const size_t first_at = output.find("Effacer ");
  const size_t second_at = output.rfind("Effacer ");
  ASSERT_NE(first_at, second_at);
  const std::string first =
      output.substr(first_at, output.find(kQuestionEnd, first_at) + 17 - first_at);
  const std::string second =
      output.substr(second_at, output.find(kQuestionEnd, second_at) + 17 - second_at);
  if (stopped_at != std::string::npos) output.insert(stopped_at, kShellAtFg);
  int cursor_row = 0;
  int cursor_column = 0;
  std::vector<std::string> rows;
  ASSERT_TRUE(ReplayWithoutReflow(tree, output, sizes, rows, cursor_row, cursor_column));
  EXPECT_TRUE(
      ShowsLastLines(rows, cursor_row, cursor_column, {{first, answer}, {second, ""}}, 0, c.width))
      << cursor_row << "," << cursor_column << "\n"
      << Dump(rows);
  if (c.redraw == Redraw::kStop) {
    // Right below the shell's last line, no blank row between.
    const auto below = std::find(rows.begin(), rows.end(), "dupezap ref d");
    ASSERT_NE(below, rows.end()) << Dump(rows);
    EXPECT_TRUE((below + 1)->starts_with(first)) << Dump(rows);
  }
  session.Send("n\r");
  EXPECT_EQ(session.Wait(), 0);
  EXPECT_EQ(tree.Names("d").size(), 2u);
}

std::vector<BottomRowCase> BottomRowCases() {
  std::vector<BottomRowCase> cases;
  for (int width : {40, 80}) {
    for (int short_by : {0, 1}) {
      for (Redraw redraw : {Redraw::kNone, Redraw::kStop, Redraw::kResize}) {
        for (int answer_rows : {2, 3}) cases.push_back({width, short_by, redraw, answer_rows});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerAtTheBottomRow, testing::ValuesIn(BottomRowCases()),
                         BottomRowCaseName);

// A request to stop from outside while the cursor stands inside the answer:
// "*Rupture*" goes behind the whole answer, as a break key puts it, over
// none of what was typed, and its line is ended.
TEST_F(PromptTest, StopRequestWritesRuptureBehindTheAnswer) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    Duplicates({"a"});
    TmuxScreen screen({"ref", "d"}, tree.root(), 80, 25);
    ASSERT_TRUE(AtQuestion(screen));
    screen.Type("ab");
    screen.Keys({"Left"});
    ASSERT_TRUE(screen.WaitForCursor(3, 30)) << Dump(screen.Rows());
    kill(screen.ProgramPid(), signal_number);
    EXPECT_EQ(screen.WaitForExit(), 128 + signal_number);
    const std::vector<std::string> rows = screen.Rows();
    ASSERT_GE(rows.size(), 3u);
    // The line is ended: the shell's report of the signal stands on a row of
    // its own.
    EXPECT_EQ(rows[2], "Effacer D\\a (Oui/Non/Tout) ?ab*Rupture*") << Dump(rows);
    EXPECT_TRUE(tree.Exists("d/a"));
  }
}

// The terminal's settings as the shell had them before the run are the ones
// it finds again while the program is stopped (by Ctrl+Z at a question, or
// by a stop signal from outside) and after the end. dash keeps no settings
// of its own across a job's stop, so what it shows is what the program left.
TEST_F(PromptTest, SettingsOfTheStartComeBackAtEveryStopAndAtTheEnd) {
  Duplicates({"a", "b"});
  TmuxScreen screen({"ref", "d"}, tree.root(), 80, 25, TmuxScreen::Shell::kInteractivePosix);
  ASSERT_TRUE(AtQuestion(screen));
  const std::string start = screen.SettingsAtStart();
  ASSERT_FALSE(start.empty());
  auto stops = [&] {
    int count = 0;
    for (const std::string& row : screen.Rows()) count += row.find("Stopped") != std::string::npos;
    return count;
  };
  screen.Type("o");
  ASSERT_TRUE(screen.WaitFor("?o"));
  screen.Keys({"C-z"});
  ASSERT_TRUE(screen.WaitUntil([&] { return stops() == 1; }));
  EXPECT_EQ(screen.Settings(), start) << "stopped by Ctrl+Z";
  screen.ResumeInForeground();
  ASSERT_TRUE(screen.WaitForKeyboard());
  screen.Keys({"Enter"});
  ASSERT_TRUE(screen.WaitFor("D\\a (Oui") && screen.WaitFor("D\\b (Oui"));
  ASSERT_TRUE(screen.WaitForKeyboard());
  kill(screen.ProgramPid(), SIGTSTP);
  ASSERT_TRUE(screen.WaitUntil([&] { return stops() == 2; }));
  EXPECT_EQ(screen.Settings(), start) << "stopped by a signal";
  screen.ResumeInForeground();
  ASSERT_TRUE(screen.WaitForKeyboard());
  screen.Type("n");
  screen.Keys({"Enter"});
  EXPECT_EQ(screen.WaitForExit(), 0);
  EXPECT_EQ(screen.Settings(), start) << "at the end";
  EXPECT_EQ(tree.Names("d").size(), 1u);
}

// A terminal made narrower while a question waits: the question asked again
// puts its answer right after its "?" at the new width.
TEST_F(PromptTest, AnswerPlaceFollowsANewScreenWidth) {
  const std::string name(24, 'b');
  Duplicates({name});
  TmuxScreen screen({"ref", "d"}, tree.root(), 80, 25);
  ASSERT_TRUE(AtQuestion(screen));
  screen.Resize(40, 25);
  // The question is shown again once the program has the new width.
  ASSERT_TRUE(screen.WaitUntil([&] { return QuestionsShown(screen.Rows()) == 2; }))
      << Dump(screen.Rows());
  // No answer, so the question comes again; the keys go in one batch while
  // the first answer is read, so that the terminal holds the "n" for the
  // second one.
  screen.Keys({"x", "Enter", "n"});
  // 51 characters at width 40: the "?" stands in column 11 of the second
  // row. At the old width the answer would go to column 52, which the
  // terminal holds at its last column.
  const std::string question = "Effacer D\\" + name + " (Oui/Non/Tout) ?";
  EXPECT_TRUE(screen.WaitUntil([&] {
    for (const std::string& row : screen.Rows()) {
      if (row == question.substr(40) + "n") return true;
    }
    return false;
  }));
  screen.Keys({"Enter"});
  EXPECT_EQ(screen.WaitForExit(), 0);
}

// The English question, "Delete <path> (Yes/No/All) ?", is laid out from
// its own text as the French one is: its answer right after its "?" (or at
// the start of the next row when the "?" stands in the last column), at 40,
// 80 and 200 columns, and again at each new width and after Ctrl+Z and fg.
const char kEnglishQuestionEnd[] = " (Yes/No/All) ?";

// The shell line's start that runs the program in English; the shell
// cannot take the locale that only the program finds (LOCPATH) and says so,
// not on the screen.
std::string English() { return ExportCommand(InEnglish()) + " 2>/dev/null"; }

bool AtEnglishQuestion(TmuxScreen& screen) {
  return screen.WaitFor("All) ?") && screen.WaitForKeyboard();
}

class EnglishQuestionPlace : public PromptTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(EnglishQuestionPlace, FollowsTheShownTextAtEachWidth) {
  const int width = GetParam().width;
  const std::string name(static_cast<size_t>(GetParam().path_length - 2), 'n');
  Duplicates({name});
  const std::string question = "Delete D\\" + name + kEnglishQuestionEnd;
  const int height = 60;
  TmuxScreen screen({"ref", "d"}, tree.root(), width, height, TmuxScreen::Shell::kPlain, English());
  ASSERT_TRUE(AtEnglishQuestion(screen)) << Dump(screen.Rows());
  screen.Type("nx");
  screen.Keys({"Left"});
  EXPECT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, question, "nx", 1, width); }))
      << Dump(screen.Rows());
  // Each new width: the question and the answer shown again for it, and a
  // key typed then echoed where that layout puts the cursor (over the
  // answer's "x" first, then behind it). (Rows that a
  // narrower window pushes into the terminal's history are not counted.)
  std::string answer = "nx";
  size_t cursor = 1;
  for (int new_width : {40, 200, 80}) {
    if (new_width == width) continue;
    screen.Resize(new_width, height);
    EXPECT_TRUE(screen.WaitUntil([&] {
      return ShowsLast(screen, question, answer, cursor, new_width);
    })) << new_width
        << "\n"
        << Dump(screen.Rows());
    ASSERT_TRUE(screen.WaitForKeyboard());
    screen.Type("z");  // over the character at the cursor: overtype first
    answer.replace(cursor++, 1, "z");
    EXPECT_TRUE(screen.WaitUntil([&] {
      return ShowsLast(screen, question, answer, cursor, new_width);
    })) << new_width
        << "\n"
        << Dump(screen.Rows());
  }
  screen.Keys({"Enter"});
  EXPECT_TRUE(screen.WaitFor("No duplicate of")) << Dump(screen.Rows());
  EXPECT_EQ(screen.WaitForExit(), 0);
  EXPECT_TRUE(tree.Exists("d/" + name));
}

// Questions of 7 + path + 15 columns: ending one column short of the last,
// and in the last.
INSTANTIATE_TEST_SUITE_P(Cases, EnglishQuestionPlace,
                         testing::Values(PlaceCase{40, 17}, PlaceCase{40, 18}, PlaceCase{80, 57},
                                         PlaceCase{80, 58}, PlaceCase{200, 100},
                                         PlaceCase{200, 178}));

TEST_F(PromptTest, EnglishQuestionComesBackAfterFg) {
  const std::string name(50, 'n');
  Duplicates({name});
  const std::string question = "Delete D\\" + name + kEnglishQuestionEnd;
  TmuxScreen screen({"ref", "d"}, tree.root(), 80, 40, TmuxScreen::Shell::kInteractive, English());
  ASSERT_TRUE(AtEnglishQuestion(screen)) << Dump(screen.Rows());
  screen.Type("xy");
  screen.Keys({"Left"});
  ASSERT_TRUE(screen.WaitUntil([&] { return ShowsLast(screen, question, "xy", 1, 80); }));
  screen.Keys({"C-z"});
  ASSERT_TRUE(screen.WaitFor("Stopped")) << Dump(screen.Rows());
  screen.ResumeInForeground();
  EXPECT_TRUE(screen.WaitUntil([&] {
    return RowsBeginning(screen.Rows(), "Delete ") == 2 && ShowsLast(screen, question, "xy", 1, 80);
  })) << Dump(screen.Rows());
  ASSERT_TRUE(screen.WaitForKeyboard());
  // Home and Del make "y" of "xy": the cursor was where the screen shows it.
  screen.Keys({"Home", "DC", "Enter"});
  EXPECT_TRUE(screen.WaitFor("       1 file deleted.")) << Dump(screen.Rows());
  EXPECT_EQ(screen.WaitForExit(), 0);
  EXPECT_FALSE(tree.Exists("d/" + name));
}

}  // namespace
