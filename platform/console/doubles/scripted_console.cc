#include "platform/console/doubles/scripted_console.h"

#include "platform/console/display_text.h"
#include "platform/console/line_editor.h"
#include "platform/shared/break_monitor.h"
#include "platform/shared/dos_error.h"

ScriptedConsole::ScriptedConsole(int width, int height, bool output_redirected,
                                 bool input_redirected)
    : screen_(width, height),
      output_redirected_(output_redirected),
      input_redirected_(input_redirected) {}

void ScriptedConsole::AddInput(const Text& line) { input_.push_back(line); }

void ScriptedConsole::FailCall(Call call, int nth, int16_t number) {
  failures_[{call, nth}] = number;
}

int ScriptedConsole::CallCount(Call call) const {
  auto found = calls_.find(call);
  return found == calls_.end() ? 0 : found->second;
}

std::vector<Text> ScriptedConsole::OutputLines() const {
  std::vector<Text> lines;
  Text line;
  for (char c : output_) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// As on the real console, every service call is a check point for a break.
void ScriptedConsole::Enter(Call call) {
  int count = ++calls_[call];
  CheckBreak();
  auto failure = failures_.find({call, count});
  if (failure != failures_.end()) throw DosError(failure->second);
}

void ScriptedConsole::WriteShown(const std::string& shown) {
  output_ += shown;
  if (!output_redirected_) screen_.Print(shown);
}

void ScriptedConsole::PrintLine(const Text& text) {
  Enter(Call::kPrintLine);
  WriteShown(Shown(text) + "\n");
}

// As on the real console, a break is acted on once the path is written; an
// injected failure fails it before.
bool ScriptedConsole::WriteListedPath(const Text& path) {
  const int count = ++calls_[Call::kWriteListedPath];
  auto failure = failures_.find({Call::kWriteListedPath, count});
  if (failure != failures_.end()) throw DosError(failure->second);
  listed_paths_ += path;
  listed_paths_ += '\0';
  CheckBreak();
  return true;
}

void ScriptedConsole::Write(const Text& text) {
  Enter(Call::kWrite);
  WriteShown(Shown(text));
}

int ScriptedConsole::CursorRow() {
  Enter(Call::kCursorRow);
  return screen_.row();
}

int ScriptedConsole::ScreenWidth() {
  Enter(Call::kScreenWidth);
  return screen_.width();
}

int ScriptedConsole::ColumnsOnLastRow(const Text& text) {
  return ScreenModel::LastRowColumns(Shown(text), screen_.width());
}

void ScriptedConsole::MoveCursor(int row, int column) {
  Enter(Call::kMoveCursor);
  cursor_moves_.emplace_back(row, column);
  if (!screen_.Contains(row, column)) throw DosError(kIllegalFunctionCall);
  screen_.Place(row, column);
}

Text ScriptedConsole::ReadLine(const Text& question) {
  Enter(Call::kReadLine);
  questions_.push_back(question);
  if (input_.empty()) throw DosError(kInputPastEnd);
  // A line holds at most 255 characters, as the real console reads it.
  Text line(FirstCharacters(input_.front(), LineEditor::kMaxLength));
  input_.pop_front();
  // Typed answers echo on the screen even when the output is redirected;
  // redirected answers are not typed, so they only show in the output.
  const std::string shown = Shown(line) + "\n";
  if (output_redirected_ && !input_redirected_) screen_.Print(shown);
  WriteShown(shown);
  return line;
}

void ScriptedConsole::WaitForKey() {
  Enter(Call::kWaitForKey);
  ++keys_waited_;
}

void ScriptedConsole::WriteLastResort(const Text& text) noexcept {
  std::string shown;
  AppendShownLines(shown, text);
  WriteShown(shown);
}
