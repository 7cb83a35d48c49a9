// Fuzzes the keyboard: any byte stream from the terminal (UTF-8 characters of
// any width among them), with pauses anywhere, goes through the key decoder
// into the line editor on a screen of any size. The editor never holds more than 255 characters,
// its cursor stays inside the line and on the screen, and the terminal output it sends puts a real
// terminal's cursor where the editor believes it is.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/console/doubles/test_terminal.h"
#include "platform/console/key_decoder.h"
#include "platform/console/line_editor.h"
#include "platform/console/read_answer.h"
#include "platform/console/screen_model.h"

namespace {

// The keys that the console acts on before the editor sees them.
bool EndsTheLine(const Key& key) {
  return key.kind == KeyKind::kInterrupt || key.kind == KeyKind::kQuit;
}

struct Session {
  Session(int width, int height, int row, int column)
      : screen(width, height), terminal(width, height, row, column) {
    screen.Place(row, column);
  }

  void Check(const LineEditor& editor) {
    FUZZ_CHECK(editor.length() <= LineEditor::kMaxLength, "at most 255 characters");
    FUZZ_CHECK(editor.cursor() <= editor.length(), "the cursor stays inside the line");
    FUZZ_CHECK(screen.row() >= 1 && screen.row() <= screen.height(), "row on the screen");
    FUZZ_CHECK(screen.column() >= 1 && screen.column() <= screen.width(), "column on the screen");
    FUZZ_CHECK(terminal.row() == screen.row() && terminal.column() == screen.column(),
               "the terminal's cursor is where the editor believes");
    FUZZ_CHECK(terminal.unknown().empty(), "only known terminal sequences");
  }

  void Show(LineEditor& editor) { terminal.Feed(editor.TakeOutput()); }

  ScreenModel screen;
  TestTerminal terminal;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FuzzedDataProvider input(data, size);
  const int width = input.ConsumeIntegralInRange(2, 100);
  const int height = input.ConsumeIntegralInRange(2, 30);
  const int row = input.ConsumeIntegralInRange(1, height);
  const int column = input.ConsumeIntegralInRange(1, width);
  Session session(width, height, row, column);
  KeyDecoder decoder;
  LineEditor editor(session.screen);
  session.Show(editor);
  session.Check(editor);
  while (input.remaining_bytes() > 0 && !editor.done()) {
    const uint8_t byte = input.ConsumeIntegral<uint8_t>();
    // Every byte 0xFF..., taken from the data, stands for a pause of the
    // terminal half the time, so that escape sequences break off anywhere.
    std::vector<Key> keys =
        byte == 0xFF && input.ConsumeBool() ? decoder.Pause() : decoder.Feed(byte);
    for (const Key& key : keys) {
      if (editor.done()) break;
      if (EndsTheLine(key)) {
        editor.MoveToEnd();
      } else if (key.kind == KeyKind::kSuspend) {
        editor.RedrawAtCursor();
      } else {
        editor.Apply(key);
      }
      session.Show(editor);
      session.Check(editor);
    }
  }
  AnswerOfLine(editor.line());
  return 0;
}
