// The POSIX console at a real pseudo-terminal: a helper program runs the
// console with the terminal as its keyboard and screen (or with its standard
// input and output redirected to files), and the test types keys into it and
// reads what it shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/console/doubles/posix_console_pty_question.h"
#include "platform/console/doubles/test_terminal.h"
#include "tests/temp_base.h"

namespace {

// A bound on every wait, so that a broken console fails the test instead of
// hanging it.
constexpr int kPatienceMs = 10000;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Waits until the file at `path` holds exactly `content`.
bool WaitForContent(const std::string& path, const std::string& content) {
  for (int waited = 0; waited < kPatienceMs; waited += 10) {
    if (ReadFile(path) == content) return true;
    usleep(10000);
  }
  return false;
}

struct Redirection {
  std::string input;               // a file for standard input, or empty for the terminal
  std::string output;              // a file for standard output, or empty for the terminal
  std::string locale = "C.UTF-8";  // LC_ALL of the helper
};

class ConsoleAtTerminal : public testing::Test {
 protected:
  void SetUp() override { directory_ = MakeTemporaryDirectory("console_pty_XXXXXX"); }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  std::string Path(const std::string& name) const { return directory_ + "/" + name; }

  void Start(const std::string& mode, const Redirection& redirection = {}, int width = 80,
             int height = 25) {
    struct winsize size = {};
    size.ws_col = static_cast<unsigned short>(width);
    size.ws_row = static_cast<unsigned short>(height);
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    ASSERT_EQ(tcgetattr(slave_, &before_), 0);
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) RunHelper(mode, redirection);
  }

  [[noreturn]] void RunHelper(const std::string& mode, const Redirection& redirection) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    int input = redirection.input.empty() ? slave_ : open(redirection.input.c_str(), O_RDONLY);
    int output = redirection.output.empty()
                     ? slave_
                     : open(redirection.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int errors = open(Path("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(input, 0);
    dup2(output, 1);
    dup2(errors, 2);
    close(master_);
    setenv("LC_ALL", redirection.locale.c_str(), 1);
    execl(CONSOLE_PTY_HELPER, CONSOLE_PTY_HELPER, mode.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  // Reads the terminal's output until `marker` shows in it.
  bool ReadUntil(const std::string& marker) {
    while (seen_.find(marker) == std::string::npos) {
      if (!ReadMore(kPatienceMs)) return false;
    }
    return true;
  }

  bool ReadMore(int milliseconds) {
    struct pollfd ready = {master_, POLLIN, 0};
    if (poll(&ready, 1, milliseconds) <= 0) return false;
    char chunk[4096];
    ssize_t got = read(master_, chunk, sizeof chunk);
    if (got <= 0) return false;
    seen_.append(chunk, static_cast<std::size_t>(got));
    return true;
  }

  // Waits until the console has put the terminal in raw mode.
  bool WaitForRawMode() {
    for (int waited = 0; waited < kPatienceMs; waited += 10) {
      struct termios now = {};
      if (tcgetattr(slave_, &now) == 0 && (now.c_lflag & ICANON) == 0) return true;
      usleep(10000);
    }
    return false;
  }

  // Gives the terminal a new size; the helper is sent SIGWINCH.
  void Resize(int width, int height) {
    struct winsize size = {};
    size.ws_col = static_cast<unsigned short>(width);
    size.ws_row = static_cast<unsigned short>(height);
    ioctl(master_, TIOCSWINSZ, &size);
  }

  void Type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  int Finish() {
    int status = 0;
    EXPECT_EQ(waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    while (ReadMore(100)) {
    }
    return status;
  }

  void ExpectSettingsAsBefore() {
    struct termios after = {};
    ASSERT_EQ(tcgetattr(slave_, &after), 0);
    EXPECT_EQ(after.c_iflag, before_.c_iflag);
    EXPECT_EQ(after.c_oflag, before_.c_oflag);
    EXPECT_EQ(after.c_cflag, before_.c_cflag);
    EXPECT_EQ(after.c_lflag, before_.c_lflag);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.c_cc), NCCS),
              std::string(reinterpret_cast<const char*>(before_.c_cc), NCCS));
  }

  // The screen that the terminal's output makes, on a terminal of that size.
  TestTerminal Screen(int width = 80, int height = 25) const {
    TestTerminal terminal(width, height);
    terminal.Feed(seen_);
    return terminal;
  }

  std::string directory_;
  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;
  struct termios before_ = {};
  std::string seen_;
};

bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
bool KilledBy(int status, int signal_number) {
  return WIFSIGNALED(status) && WTERMSIG(status) == signal_number;
}

TEST_F(ConsoleAtTerminal, WritesUtf8AndShowsWhatIsNoTextAsReplacements) {
  Start("print");
  ASSERT_TRUE(ReadUntil("fin"));
  EXPECT_TRUE(ExitedWith(Finish(), 0));
  EXPECT_NE(seen_.find("Effacer été (Oui/Non/Tout) ?\r"), std::string::npos);
  TestTerminal screen = Screen();
  EXPECT_EQ(screen.Row(1), "Effacer été (Oui/Non/Tout) ?");
  EXPECT_EQ(screen.Row(2), "l’œuvre 2024–2025 日本 😀 \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD[2J");
  EXPECT_EQ(screen.Row(3), "fin");
  EXPECT_EQ(screen.row(), 4);
  EXPECT_EQ(seen_.find("\x1b[2J"), std::string::npos);
}

// A terminal whose locale is not UTF-8 gets its own character set, "?" for
// each character that the set lacks.
TEST_F(ConsoleAtTerminal, NonUtf8LocaleGetsItsOwnSetAndQuestionMarks) {
  Start("print", {"", "", "C"});
  ASSERT_TRUE(ReadUntil("fin"));
  EXPECT_TRUE(ExitedWith(Finish(), 0));
  for (char c : seen_) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << seen_;
  EXPECT_NE(seen_.find("Effacer ?t? (Oui/Non/Tout) ?\r"), std::string::npos) << seen_;
  EXPECT_NE(seen_.find("l??uvre 2024?2025 ?? ? ???[2J\r"), std::string::npos) << seen_;
  EXPECT_NE(seen_.find("fin"), std::string::npos);
}

TEST_F(ConsoleAtTerminal, NonUtf8RedirectedOutputStaysUtf8) {
  Start("print", {"", Path("out"), "C"});
  EXPECT_TRUE(ExitedWith(Finish(), 0));
  EXPECT_EQ(ReadFile(Path("out")),
            "Effacer été (Oui/Non/Tout) ?\n"
            "l’œuvre 2024–2025 日本 😀 \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD[2J\nfin\n");
}

// With the listed paths apart, the text goes to the error stream and the
// paths to the standard output, each ended by a NUL: as they stand into a
// file, and as every text shows at a terminal, where no name sends controls.
TEST_F(ConsoleAtTerminal, ListedPathsGoApartFromTheText) {
  Start("paths", {"", Path("out")});
  EXPECT_TRUE(ExitedWith(Finish(), 0));
  EXPECT_EQ(ReadFile(Path("out")), std::string("copie/a\x1b[2Jb\xff\0copie/c\0", 22));
  EXPECT_EQ(ReadFile(Path("stderr")), "fin\n");
  EXPECT_EQ(seen_, "");
}

TEST_F(ConsoleAtTerminal, ListedPathsAtATerminalAreShownAsText) {
  Start("paths");
  ASSERT_TRUE(ReadUntil(std::string("copie/c") + '\0'));
  EXPECT_TRUE(ExitedWith(Finish(), 0));
  EXPECT_EQ(seen_, std::string("copie/a\xEF\xBF\xBD[2Jb\xEF\xBF\xBD\0copie/c\0", 26));
  EXPECT_EQ(ReadFile(Path("stderr")), "fin\n");
}

TEST_F(ConsoleAtTerminal, MovesTheCursorRelativelyWithinTheScreenWidth) {
  Start("move", {}, 40, 10);
  ASSERT_TRUE(ReadUntil("E5"));
  EXPECT_TRUE(ExitedWith(Finish(), 0));
  EXPECT_NE(seen_.find("abc\r"), std::string::npos);
  EXPECT_NE(seen_.find("\x1b[A\x1b[3Cd"), std::string::npos);
  TestTerminal screen = Screen(40, 10);
  EXPECT_EQ(screen.Row(1), "abcdE5");
  EXPECT_EQ(screen.row(), 2);
  EXPECT_TRUE(screen.unknown().empty());
}

TEST_F(ConsoleAtTerminal, EditsTheAnswerRightAfterTheQuestionInRawMode) {
  Start("prompt");
  ASSERT_TRUE(WaitForRawMode());
  // o i, Left, Ins, u, End, é, €, Backspace, 日, Enter: "ouié日"
  Type("oi\x1b[D\x1b[2~u\x1b[Fé€\x7f日\r");
  ASSERT_TRUE(ReadUntil("LINE"));
  EXPECT_TRUE(ExitedWith(Finish(), 0));
  TestTerminal screen = Screen();
  EXPECT_EQ(screen.Row(1), kHelperQuestion + "o");
  EXPECT_EQ(screen.Row(2), "uié日");
  EXPECT_EQ(screen.Row(3), "LINE 6F7569C3A9E697A5");
  EXPECT_EQ(screen.beeps(), 0);
  ExpectSettingsAsBefore();
}

TEST_F(ConsoleAtTerminal, EscapeAloneErasesTheLineAndUnknownKeysBeep) {
  Start("prompt");
  ASSERT_TRUE(WaitForRawMode());
  Type("abc\x1b[A\x04");
  ASSERT_TRUE(ReadUntil("\a\a"));
  Type("\x1b");
  ASSERT_TRUE(ReadUntil("   "));  // the erased line blanked out
  Type("n\r");
  ASSERT_TRUE(ReadUntil("LINE"));
  EXPECT_TRUE(ExitedWith(Finish(), 0));
  TestTerminal screen = Screen();
  EXPECT_EQ(screen.Row(1), kHelperQuestion + "n");
  EXPECT_EQ(screen.Row(2), "LINE 6E");
}

TEST_F(ConsoleAtTerminal, BreakKeysEndTheRunByTheirSignalWithTheTerminalRestored) {
  struct Case {
    const char* key;
    int signal_number;
  };
  for (Case c : {Case{"\x03", SIGINT}, Case{"\x1c", SIGQUIT}}) {
    Start("prompt");
    ASSERT_TRUE(WaitForRawMode());
    Type(std::string("ab") + c.key + "zz");
    EXPECT_TRUE(KilledBy(Finish(), c.signal_number)) << c.signal_number;
    ExpectSettingsAsBefore();
    int left = -1;
    ASSERT_EQ(ioctl(slave_, FIONREAD, &left), 0);
    EXPECT_EQ(left, 0) << "the keys typed after the break are thrown away";
    EXPECT_EQ(Screen().Row(1), kHelperQuestion + "a");
    close(master_);
    close(slave_);
    master_ = slave_ = -1;
    seen_.clear();
  }
}

// The helper leads a session of its own, so no shell could continue it: the
// stop signal is discarded there, and Ctrl+Z is just a key that means nothing.
TEST_F(ConsoleAtTerminal, SuspendKeyWhereTheRunCannotStopBeeps) {
  Start("prompt");
  ASSERT_TRUE(WaitForRawMode());
  Type("a\x1a");
  ASSERT_TRUE(ReadUntil("\a"));  // raw mode again by then
  Type("b\r");
  ASSERT_TRUE(ReadUntil("LINE"));
  EXPECT_TRUE(ExitedWith(Finish(), 0));
  TestTerminal screen = Screen();
  EXPECT_EQ(screen.Row(1), kHelperQuestion + "a");
  EXPECT_EQ(screen.Row(2), "b");
  EXPECT_EQ(screen.Row(3), "LINE 6162");
  EXPECT_EQ(screen.beeps(), 1);
  ExpectSettingsAsBefore();
}

TEST_F(ConsoleAtTerminal, TerminationWhileALineIsTypedRestoresTheTerminal) {
  Start("prompt");
  ASSERT_TRUE(WaitForRawMode());
  kill(pid_, SIGTERM);
  EXPECT_TRUE(KilledBy(Finish(), SIGTERM));
  ExpectSettingsAsBefore();
}

TEST_F(ConsoleAtTerminal, WaitsForOneKeyWithoutEcho) {
  Start("key");
  ASSERT_TRUE(ReadUntil("READY"));
  ASSERT_TRUE(WaitForRawMode());
  // A key typed before the wait has discarded the keys typed ahead is gone
  // with them: type until the key is taken.
  for (int tries = 0; tries < 100 && seen_.find("KEY") == std::string::npos; ++tries) {
    Type("x");
    ReadMore(100);
  }
  ASSERT_TRUE(ReadUntil("KEY"));
  EXPECT_TRUE(ExitedWith(Finish(), 0));
  EXPECT_EQ(seen_.find('x'), std::string::npos);
  ExpectSettingsAsBefore();
}

// A new window size while a line is typed, with the output redirected: the
// line typed so far is shown again on a fresh row of the screen (the
// question went to the output, not to the screen), and the output holds
// what it would hold without the resize.
TEST_F(ConsoleAtTerminal, NewWindowSizeShowsTheLineAgainAndLeavesTheOutputAlone) {
  Start("lines", {"", Path("out")});
  ASSERT_TRUE(WaitForRawMode());
  Type("ab");
  ASSERT_TRUE(ReadUntil("ab"));
  Resize(40, 25);
  ASSERT_TRUE(ReadUntil("\x1b[Jab"));
  Type("c\r");
  ASSERT_TRUE(WaitForContent(Path("out"), "abc\nLINE 616263\n"));
  ASSERT_TRUE(WaitForRawMode());
  Type("\x03");
  EXPECT_TRUE(KilledBy(Finish(), SIGINT));
  EXPECT_EQ(ReadFile(Path("out")), "abc\nLINE 616263\n");
  TestTerminal screen = Screen(40, 25);
  EXPECT_EQ(screen.Row(1), "ab");
  EXPECT_EQ(screen.Row(2), "abc");
  EXPECT_TRUE(screen.unknown().empty());
  ExpectSettingsAsBefore();
}

// Keys typed while no line is read are not echoed by the terminal, and stay
// for the next line read, which shows them.
TEST_F(ConsoleAtTerminal, KeysTypedWhileNoLineIsReadAreNotEchoed) {
  Start("busy-then-line");
  ASSERT_TRUE(ReadUntil("BUSY"));
  Type("ab");
  ASSERT_TRUE(ReadUntil("DONE"));
  EXPECT_EQ(seen_.substr(0, seen_.find("DONE")).find("ab"), std::string::npos) << seen_;
  ASSERT_TRUE(WaitForRawMode());
  Type("c\r");
  ASSERT_TRUE(ReadUntil("LINE"));
  EXPECT_TRUE(ExitedWith(Finish(), 0));
  EXPECT_EQ(Screen().Row(3), "abc");
  EXPECT_EQ(Screen().Row(4), "LINE 616263");
  ExpectSettingsAsBefore();
}

// No line is read: a new window size shows nothing.
TEST_F(ConsoleAtTerminal, NewWindowSizeWhileNoLineIsReadShowsNothing) {
  Start("busy");
  ASSERT_TRUE(ReadUntil("BUSY"));
  Resize(40, 25);
  ASSERT_TRUE(ReadUntil("DONE"));
  EXPECT_TRUE(ExitedWith(Finish(), 0));
  EXPECT_EQ(seen_.find('\x1b'), std::string::npos) << seen_;
  TestTerminal screen = Screen(40, 25);
  EXPECT_EQ(screen.Row(1), "BUSY");
  EXPECT_EQ(screen.Row(2), "DONE");
  EXPECT_EQ(screen.row(), 3);
}

TEST_F(ConsoleAtTerminal, RedirectedOutputHasLineFeedsAndNoEscapes) {
  Start("print", {"", Path("out")});
  EXPECT_TRUE(ExitedWith(Finish(), 0));
  EXPECT_EQ(ReadFile(Path("out")),
            "Effacer été (Oui/Non/Tout) ?\n"
            "l’œuvre 2024–2025 日本 😀 \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD[2J\nfin\n");
  EXPECT_EQ(seen_, "");
}

TEST_F(ConsoleAtTerminal, RedirectedOutputLeavesTheScreenCursorOnRow1) {
  Start("move", {"", Path("out")});
  EXPECT_TRUE(ExitedWith(Finish(), 3));
  EXPECT_EQ(ReadFile(Path("out")), "abc\n");
  EXPECT_EQ(ReadFile(Path("stderr")), "ERROR 5\n");
}

TEST_F(ConsoleAtTerminal, TypedLineWithRedirectedOutputEchoesOnTheTerminal) {
  Start("lines", {"", Path("out")});
  ASSERT_TRUE(WaitForRawMode());
  Type("abc\r");
  const std::string out = "abc\nLINE 616263\n";
  ASSERT_TRUE(WaitForContent(Path("out"), out));  // written before the next line
  ASSERT_TRUE(WaitForRawMode());
  Type("\x03");
  EXPECT_TRUE(KilledBy(Finish(), SIGINT));
  EXPECT_EQ(ReadFile(Path("out")), out);
  EXPECT_EQ(Screen().Row(1), "abc");
  ExpectSettingsAsBefore();
}

TEST_F(ConsoleAtTerminal, RedirectedOutputIsWrittenBeforeTooMuchIsHeldBack) {
  Start("held", {"", Path("out")});
  int status = 0;
  ASSERT_EQ(waitpid(pid_, &status, WUNTRACED), pid_);
  ASSERT_TRUE(WIFSTOPPED(status));  // TearDown ends it
  // 300 lines of 20 bytes printed; no more than 4096 of them held back.
  std::string all;
  for (int i = 0; i < 300; ++i) all += std::string(19, 'h') + "\n";
  std::string out = ReadFile(Path("out"));
  EXPECT_GE(out.size(), all.size() - 4096);
  EXPECT_EQ(out, all.substr(0, out.size()));
}

TEST_F(ConsoleAtTerminal, RedirectedInputGivesItsLinesThenError62) {
  // Each line keeps its bytes; only the echo shows them as text.
  WriteFile(Path("in"), "oui\r\nnon\n\n\xC3\xA9t\xC3\xA9\n\xA7\xE2\x82\xAC\nlast");
  Start("lines", {Path("in"), Path("out")});
  EXPECT_TRUE(ExitedWith(Finish(), 3));
  EXPECT_EQ(ReadFile(Path("out")),
            "oui\nLINE 6F7569\nnon\nLINE 6E6F6E\n\nLINE \nété\nLINE C3A974C3A9\n"
            "\xEF\xBF\xBD€\nLINE A7E282AC\nlast\nLINE 6C617374\n");
  EXPECT_EQ(ReadFile(Path("stderr")), "ERROR 62\n");
}

TEST_F(ConsoleAtTerminal, RedirectedInputLineKeeps255Characters) {
  WriteFile(Path("in"), std::string(300, 'x') + "\r\n");
  Start("lines", {Path("in"), Path("out")});
  EXPECT_TRUE(ExitedWith(Finish(), 3));
  std::string out = ReadFile(Path("out"));
  EXPECT_EQ(out.substr(0, out.find('\n')), std::string(255, 'x'));
}

TEST_F(ConsoleAtTerminal, RedirectedInputLineIsShownAtTheCursor) {
  WriteFile(Path("in"), "o\n");
  Start("prompt", {Path("in"), ""});
  ASSERT_TRUE(ReadUntil("LINE"));
  EXPECT_TRUE(ExitedWith(Finish(), 0));
  TestTerminal screen = Screen();
  EXPECT_EQ(screen.Row(1), kHelperQuestion + "o");
  EXPECT_EQ(screen.Row(2), "LINE 6F");
}

TEST_F(ConsoleAtTerminal, OutputThatCannotBeWrittenIsError25) {
  Start("print", {"", "/dev/full"});
  EXPECT_TRUE(ExitedWith(Finish(), 3));
  EXPECT_EQ(ReadFile(Path("stderr")), "ERROR 25\n");
}

}  // namespace
