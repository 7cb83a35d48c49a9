#include "platform/console/posix_console.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/cursor_motion.h"
#include "platform/console/display_text.h"
#include "platform/console/fd_io.h"
#include "platform/console/key_decoder.h"
#include "platform/console/line_editor.h"
#include "platform/console/screen_model.h"
#include "platform/console/terminal_charset.h"
#include "platform/console/terminal_modes.h"
#include "platform/shared/break_monitor.h"
#include "platform/shared/break_request.h"
#include "platform/shared/dos_error.h"

namespace {

// How long the rest of an escape sequence may take to follow its ESC.
constexpr int kSequenceWaitMs = 50;
// How long the window's size must stay the same before a line read is shown
// anew for it: a window dragged to a new size changes it many times.
constexpr int kSettleMs = 100;
// Redirected output held back before it is written.
constexpr std::size_t kOutputHeldBack = 4096;
// Enough bytes of a redirected line for the 255 characters that it keeps:
// no UTF-8 character takes more than four bytes.
constexpr std::size_t kRawLineLimit = 4 * LineEditor::kMaxLength;

volatile sig_atomic_t screen_resized = 0;

extern "C" void NoteResize(int) { screen_resized = 1; }

// A terminal needs a carriage return before each line feed.
std::string WithCarriageReturns(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// What the screen shows of a line being read can no longer be trusted.
bool ScreenChanged() { return screen_resized != 0 || TerminalModes::ContinueNoted(); }

class PosixConsole : public Console {
 public:
  PosixConsole();
  ~PosixConsole() override;
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  void PrintLine(const Text& text) override;
  void Write(const Text& text) override;
  void Flush() override;
  int CursorRow() override;
  int ScreenWidth() override;
  int ColumnsOnLastRow(const Text& text) override;
  void MoveCursor(int row, int column) override;
  Text ReadLine(const Text& question) override;
  void SetApartFromListedPaths() override;
  bool WriteListedPath(const Text& path) override;
  void ProbeListedPathsOutput() override;
  bool OutputRedirected() override { return output_redirected_; }
  bool InputRedirected() override { return input_redirected_; }
  void WaitForKey() override;
  void WriteLastResort(const Text& text) noexcept override;

 private:
  void Enter();
  void TakeOutput(int fd);
  void RefreshSize();
  void ToOutput(const Text& text, bool line_end);
  void ShownToOutput(const std::string& shown);
  std::string AsTerminalShows(const std::string& shown);
  const OutputChannel& ScreenOutput() const { return screen_output_ ? *screen_output_ : *output_; }
  void ToScreen(const std::string& terminal_output);
  KeyDecoder MakeDecoder();
  void WritePending();
  void Show(LineEditor& editor) { ToScreen(editor.TakeOutput()); }
  Text ReadTypedLine(const Text& question);
  Text ReadRedirectedLine();
  bool FillInput();
  std::vector<Key> NextKeys();
  bool HandleSpecialKey(const Key& key, LineEditor& editor, const Text& question);
  void ShowEndBeforeBreak(LineEditor& editor);
  void Suspend(LineEditor& editor, const Text& question);
  void ShowAnew(LineEditor& editor, const Text& question);

  bool output_redirected_ = false;
  bool input_redirected_;
  // Where the text goes: the standard output, or the error stream once the
  // standard output carries the listed paths alone (`paths_output_`).
  std::optional<OutputChannel> output_;
  std::optional<OutputChannel> paths_output_;
  bool paths_to_terminal_ = false;
  int screen_fd_ = -1;
  bool screen_fd_owned_ = false;
  std::optional<OutputChannel> screen_output_;  // the terminal's, when it is not the output
  bool resize_noted_ = false;
  // The screen shows something else than the line editor has it (the program
  // went on after a stop, or the window changed size) until it is shown anew.
  bool line_hidden_ = false;
  struct sigaction previous_resize_action_ = {};
  TerminalCharset charset_;
  ScreenModel screen_;
  TerminalModes keyboard_;
  KeyDecoder decoder_;
  std::string input_;
  bool input_ended_ = false;
  std::string pending_;  // redirected output held back
};

PosixConsole::PosixConsole()
    : input_redirected_(!isatty(STDIN_FILENO)),
      charset_(TerminalCharset::LocaleCodeset()),
      keyboard_(STDIN_FILENO),
      decoder_(MakeDecoder()) {
  TakeOutput(STDOUT_FILENO);
  RefreshSize();
}

// The text goes to `fd`; the screen is its terminal, else the controlling
// terminal.
void PosixConsole::TakeOutput(int fd) {
  screen_output_.reset();
  if (screen_fd_owned_) close(screen_fd_);
  screen_fd_owned_ = false;
  output_.emplace(fd);
  output_redirected_ = !isatty(fd);
  if (!output_redirected_) {
    screen_fd_ = fd;
  } else {
    screen_fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    screen_fd_owned_ = screen_fd_ >= 0;
    if (screen_fd_owned_) screen_output_.emplace(screen_fd_);
  }
  if (screen_fd_ >= 0 && !resize_noted_) {
    struct sigaction action = {};
    action.sa_handler = NoteResize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    resize_noted_ = sigaction(SIGWINCH, &action, &previous_resize_action_) == 0;
  }
}

PosixConsole::~PosixConsole() {
  try {
    WritePending();
  } catch (...) {
    // The run has ended; what is held back can go nowhere.
  }
  if (resize_noted_) sigaction(SIGWINCH, &previous_resize_action_, nullptr);
  if (screen_fd_owned_) close(screen_fd_);
}

// Every service call is a check point for a break, and takes note of a new
// screen size.
void PosixConsole::Enter() {
  CheckBreak();
  if (screen_resized) RefreshSize();
}

void PosixConsole::RefreshSize() {
  screen_resized = 0;
  struct winsize size = {};
  if (screen_fd_ >= 0 && ioctl(screen_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
      size.ws_row > 0) {
    screen_.Resize(size.ws_col, size.ws_row);
  }
}

// Redirected output stays UTF-8; plain ASCII goes into it as it stands.
void PosixConsole::ToOutput(const Text& text, bool line_end) {
  if (output_redirected_) {
    AppendShown(pending_, text);
    if (line_end) pending_ += '\n';
    if (pending_.size() >= kOutputHeldBack) WritePending();
    return;
  }
  std::string shown = Shown(text);
  if (line_end) shown += '\n';
  ShownToOutput(shown);
}

void PosixConsole::ShownToOutput(const std::string& shown) {
  if (output_redirected_) {
    pending_ += shown;
    if (pending_.size() >= kOutputHeldBack) WritePending();
    return;
  }
  const std::string displayed = AsTerminalShows(shown);
  WriteAll(*output_, charset_.Encoded(WithCarriageReturns(displayed)));
  screen_.Print(displayed);
}

// A shown text as a terminal of the locale's character set shows it.
std::string PosixConsole::AsTerminalShows(const std::string& shown) {
  return charset_.utf8() ? shown : charset_.AsShown(shown);
}

KeyDecoder PosixConsole::MakeDecoder() {
  if (charset_.utf8()) return KeyDecoder();
  return KeyDecoder([this](unsigned char byte) { return charset_.DecodedByte(byte); });
}

// What a break stops the writing of stays held back, so that nothing is
// written twice; the break is then acted on. A block that fails is lost.
void PosixConsole::WritePending() {
  if (pending_.empty()) return;
  std::string bytes;
  bytes.swap(pending_);
  const std::size_t written = WriteUntilBreak(*output_, bytes);
  if (written == bytes.size()) return;
  pending_.assign(bytes, written);
  CheckBreak();
  throw DosError(kDeviceFault);
}

void PosixConsole::Flush() { WritePending(); }

void PosixConsole::SetApartFromListedPaths() {
  WritePending();
  paths_output_.emplace(STDOUT_FILENO);
  paths_to_terminal_ = isatty(STDOUT_FILENO);
  TakeOutput(STDERR_FILENO);
  RefreshSize();
}

// One write of the path and its NUL, which a pipe takes whole when it fits
// its atomic size. A break is acted on once the path is out, never between
// two of its pieces. A terminal is read by a person, not a program: there
// the path is shown as every text is, so that no name sends it controls.
bool PosixConsole::WriteListedPath(const Text& path) {
  std::string bytes =
      paths_to_terminal_ ? charset_.Encoded(AsTerminalShows(Shown(path))) : std::string(path);
  bytes += '\0';
  if (WriteUntilBreak(*paths_output_, bytes) != bytes.size()) return false;
  CheckBreak();
  return true;
}

void PosixConsole::ProbeListedPathsOutput() {
  Enter();
  while (write(STDOUT_FILENO, "", 0) < 0) {
    if (errno != EINTR) throw DosError(kDeviceFault);
    CheckBreak();
  }
}

void PosixConsole::ToScreen(const std::string& terminal_output) {
  if (screen_fd_ >= 0 && !terminal_output.empty()) {
    WriteAll(ScreenOutput(), charset_.Encoded(terminal_output));
  }
}

void PosixConsole::PrintLine(const Text& text) {
  Enter();
  ToOutput(text, true);
}

void PosixConsole::Write(const Text& text) {
  Enter();
  ToOutput(text, false);
}

int PosixConsole::CursorRow() {
  Enter();
  return screen_.row();
}

int PosixConsole::ScreenWidth() {
  Enter();
  return screen_.width();
}

int PosixConsole::ColumnsOnLastRow(const Text& text) {
  Enter();
  return ScreenModel::LastRowColumns(AsTerminalShows(Shown(text)), screen_.width());
}

void PosixConsole::MoveCursor(int row, int column) {
  Enter();
  if (!screen_.Contains(row, column)) throw DosError(kIllegalFunctionCall);
  ToScreen(MoveCursorSequence(screen_, row, column));
}

Text PosixConsole::ReadLine(const Text& question) {
  Enter();
  return input_redirected_ ? ReadRedirectedLine() : ReadTypedLine(question);
}

void PosixConsole::WaitForKey() {
  Enter();
  WritePending();
  if (input_redirected_) return;  // no keyboard to wait for
  RawModeScope raw(keyboard_);
  DiscardTypeAhead();
  char keys[64];
  ReadSome(STDIN_FILENO, keys, sizeof keys);
  DiscardTypeAhead();
  decoder_ = MakeDecoder();
}

// A break request that comes meanwhile stays waiting for the next check
// point: the report gives way to it only in that it does not wait for an
// output that takes nothing.
void PosixConsole::WriteLastResort(const Text& text) noexcept {
  std::string shown;
  try {
    AppendShownLines(shown, text);
    bool written;
    if (output_redirected_) {
      pending_ += shown;
      pending_.erase(0, WriteUntilBreak(*output_, pending_));
      written = pending_.empty();
    } else {
      const std::string displayed = AsTerminalShows(shown);
      const std::string bytes = charset_.Encoded(WithCarriageReturns(displayed));
      written = WriteUntilBreak(*output_, bytes) == bytes.size();
      screen_.Print(displayed);
    }
    if (written) return;
  } catch (...) {
    pending_.clear();  // the output failed: the error stream is left
  }
  try {
    WriteUntilBreak(OutputChannel(STDERR_FILENO), shown);
  } catch (...) {
    // Nowhere left to report to.
  }
}

Text PosixConsole::ReadTypedLine(const Text& question) {
  WritePending();
  RawModeScope raw(keyboard_);
  LineEditor editor(screen_,
                    [this](std::string_view typed) { return AsTerminalShows(Shown(typed)); });
  Show(editor);
  // A stop and continue from before the question is no reason to show it anew.
  TerminalModes::TakeContinued();
  line_hidden_ = false;
  // Enter is always the last key that one byte completes, so no key of a
  // batch is left over once the line is done.
  try {
    while (!editor.done()) {
      const std::vector<Key> keys = NextKeys();
      if (ScreenChanged()) ShowAnew(editor, question);
      for (const Key& key : keys) {
        if (!HandleSpecialKey(key, editor, question)) editor.Apply(key);
        Show(editor);
      }
    }
  } catch (const BreakRequest&) {
    ShowEndBeforeBreak(editor);
    throw;
  }
  const Text line = editor.line();
  if (output_redirected_) ToOutput(line, true);
  return line;
}

// The keys that are no editing: the break keys and the suspend key. A break
// key does what its signal does: nothing when the signal was ignored from the
// start (the key then means nothing, as any other key without a meaning).
bool PosixConsole::HandleSpecialKey(const Key& key, LineEditor& editor, const Text& question) {
  if (key.kind == KeyKind::kInterrupt || key.kind == KeyKind::kQuit) {
    const int signal_number = key.kind == KeyKind::kInterrupt ? SIGINT : SIGQUIT;
    if (!BreakSignalCaught(signal_number)) {
      editor.Apply(Key{KeyKind::kUnknown, {}});
      return true;
    }
    RequestBreak(signal_number);
    CheckBreak();
  }
  if (key.kind == KeyKind::kSuspend) {
    Suspend(editor, question);
    return true;
  }
  return false;
}

// Every break while a line is read, a key or a signal, puts the cursor behind
// the line typed, where "*Rupture*" then goes, unless the screen no longer
// shows the line where the editor has it. An output that takes nothing does
// not hold the break.
void PosixConsole::ShowEndBeforeBreak(LineEditor& editor) {
  if (line_hidden_ || ScreenChanged() || !keyboard_.InForeground()) return;
  editor.MoveToEnd();
  try {
    Show(editor);
  } catch (const DosError&) {
    // The break goes on all the same.
  }
}

// Ctrl+Z: the program stops, with the terminal given back to the shell as it
// was at the start (TerminalModes); when it goes on, raw mode again and the
// question shown anew. Where the program cannot stop (stopping switched off,
// or no shell left to continue it), the key means nothing.
void PosixConsole::Suspend(LineEditor& editor, const Text& question) {
  TerminalModes::TakeContinued();
  raise(SIGTSTP);
  if (!TerminalModes::ContinueNoted()) {
    editor.Apply(Key{KeyKind::kUnknown, {}});
    return;
  }
  ShowAnew(editor, question);
}

// After a stop, or a change of the window's size, what stands on the screen
// is the shell's, or laid out for another width, cut or reflowed as the
// terminal does it: the question goes on a fresh row with the line typed so
// far behind it and the cursor in its place, laid out for the width now, as
// at its first showing (a line end after it and the cursor back behind its
// "?", so that the row below it stands ready for the answer). After a stop
// the shell has ended its own lines ("fg" and the job's command), so that
// the cursor stands at the start of an empty row, where the question goes;
// after a new size alone it stands in the old layout, and a line end comes
// first. The screen below is cleared, so that nothing of an earlier layout
// is left behind. Several changes in a row are shown once, when they stop;
// a program gone on in the background shows it once it is in the
// foreground again, where it is continued once more.
void PosixConsole::ShowAnew(LineEditor& editor, const Text& question) {
  line_hidden_ = true;
  bool continued = false;
  do {
    RefreshSize();
    continued = TerminalModes::TakeContinued() || continued;
  } while (WaitForInputOrBreak(STDIN_FILENO, kSettleMs, ScreenChanged) == WaitEnd::kWoken);
  if (!keyboard_.InForeground()) {
    keyboard_.StopInBackground();
    return;
  }
  if (continued) {
    screen_.CarriageReturn();
    ToScreen("\r\x1b[J");
  } else {
    screen_.LineEnd();
    ToScreen("\r\n\x1b[J");
  }
  if (!output_redirected_ && !question.empty()) {
    const std::string shown = AsTerminalShows(Shown(question));
    screen_.Print(shown);
    screen_.LineEnd();
    ToScreen(shown + "\r\n");
    const int columns = ScreenModel::LastRowColumns(shown, screen_.width());
    if (columns < screen_.width()) {
      ToScreen(MoveCursorSequence(screen_, screen_.row() - 1, columns + 1));
    }
  }
  editor.RedrawAtCursor();
  Show(editor);
  line_hidden_ = false;
}

// The next keys typed: an escape sequence or a character whose rest does not
// follow soon is taken as it stands. None when the screen has changed.
std::vector<Key> PosixConsole::NextKeys() {
  for (;;) {
    const int wait = decoder_.InKey() ? kSequenceWaitMs : -1;
    switch (WaitForInputOrBreak(STDIN_FILENO, wait, ScreenChanged)) {
      case WaitEnd::kWoken: return {};
      case WaitEnd::kTimeOut: return decoder_.Pause();
      case WaitEnd::kInput: break;
    }
    // A read stopped and continued (a run in the background that tried to
    // read the terminal) goes back to the wait, which shows the line anew.
    char byte;
    const std::optional<std::size_t> got = ReadReady(STDIN_FILENO, &byte, 1);
    if (!got) continue;
    if (*got == 0) {
      CheckBreak();
      throw DosError(kInputPastEnd);
    }
    std::vector<Key> keys = decoder_.Feed(static_cast<unsigned char>(byte));
    if (!keys.empty()) return keys;
  }
}

Text PosixConsole::ReadRedirectedLine() {
  std::string raw;
  bool line_seen = false;
  bool line_feed = false;
  while (!line_feed && (!input_.empty() || FillInput())) {
    line_seen = true;
    std::size_t end = input_.find('\n');
    line_feed = end != std::string::npos;
    std::size_t length = line_feed ? end : input_.size();
    raw.append(input_, 0, std::min(length, kRawLineLimit - raw.size()));
    input_.erase(0, line_feed ? end + 1 : length);
  }
  if (!line_seen) throw DosError(kInputPastEnd);
  if (line_feed && !raw.empty() && raw.back() == '\r') raw.pop_back();
  Text line(FirstCharacters(raw, LineEditor::kMaxLength));
  ToOutput(line, true);
  return line;
}

// More redirected input; false at its end.
bool PosixConsole::FillInput() {
  if (input_ended_) return false;
  WritePending();  // whoever answers sees the question first
  char chunk[4096];
  std::size_t got = ReadSome(STDIN_FILENO, chunk, sizeof chunk);
  if (got == 0) {
    input_ended_ = true;
    return false;
  }
  input_.append(chunk, got);
  return true;
}

}  // namespace

std::unique_ptr<Console> MakePosixConsole() { return std::make_unique<PosixConsole>(); }

void KeepStandardStreamsTaken() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDONLY) != fd) return;
  }
}
