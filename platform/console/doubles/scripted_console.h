// A console for tests: answers come from a queue of lines, everything written
// is kept as a transcript (as it is shown: see console.h), the screen cursor
// is modelled as on the real
// console, every call is a break check point (CheckBreak) as there, and a
// DosError can be injected into a chosen call.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/screen_model.h"

class ScriptedConsole : public Console {
 public:
  // The calls that can be counted and made to fail.
  enum class Call {
    kPrintLine,
    kWrite,
    kCursorRow,
    kScreenWidth,
    kMoveCursor,
    kReadLine,
    kWaitForKey,
    kWriteListedPath,
    kProbeListedPathsOutput,
  };

  explicit ScriptedConsole(int width = 80, int height = 25, bool output_redirected = false,
                           bool input_redirected = false);

  // Queues one answer line (without its line end) for ReadLine.
  void AddInput(const Text& line);

  // The `nth` call (from 1) of `call` throws DosError(`number`) instead of
  // doing its work. Every call counts, also one that a break or an injected
  // failure ends.
  void FailCall(Call call, int nth, int16_t number);
  int CallCount(Call call) const;

  // Everything written, line ends as '\n'. ReadLine records the answer and a
  // '\n' as the real console shows it (on the screen, or in the redirected
  // output). WaitForKey records nothing.
  const Text& output() const { return output_; }
  // The lines that output() holds, split at '\n' (an unfinished last line
  // included when it is not empty).
  std::vector<Text> OutputLines() const;
  // The question handed to each ReadLine call, in order.
  const std::vector<Text>& questions() const { return questions_; }
  // Every MoveCursor call, as (row, column), the refused ones included.
  const std::vector<std::pair<int, int>>& cursor_moves() const { return cursor_moves_; }
  const ScreenModel& screen() const { return screen_; }
  // Whether SetApartFromListedPaths was called, and every path that
  // WriteListedPath wrote, each followed by its NUL.
  bool apart_from_listed_paths() const { return apart_; }
  const Text& listed_paths() const { return listed_paths_; }
  int keys_waited() const { return keys_waited_; }
  std::size_t inputs_left() const { return input_.size(); }

  void PrintLine(const Text& text) override;
  void Write(const Text& text) override;
  void Flush() override {}
  int CursorRow() override;
  int ScreenWidth() override;
  int ColumnsOnLastRow(const Text& text) override;
  void MoveCursor(int row, int column) override;
  Text ReadLine(const Text& question) override;
  void SetApartFromListedPaths() override { apart_ = true; }
  bool WriteListedPath(const Text& path) override;
  void ProbeListedPathsOutput() override { Enter(Call::kProbeListedPathsOutput); }
  bool OutputRedirected() override { return output_redirected_; }
  bool InputRedirected() override { return input_redirected_; }
  void WaitForKey() override;
  void WriteLastResort(const Text& text) noexcept override;

 private:
  void Enter(Call call);
  void WriteShown(const std::string& shown);

  ScreenModel screen_;
  bool output_redirected_;
  bool input_redirected_;
  std::deque<Text> input_;
  Text output_;
  std::vector<Text> questions_;
  std::vector<std::pair<int, int>> cursor_moves_;
  std::map<Call, int> calls_;
  std::map<std::pair<Call, int>, int16_t> failures_;
  int keys_waited_ = 0;
  bool apart_ = false;
  Text listed_paths_;
};
