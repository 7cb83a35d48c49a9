/*
 * Runs raw terminal bytes through KeyDecoder and compares the keys that come out with the expected
 * ones, in kind and in text. Table cases go through a helper that starts a fresh decoder for each
 * one, so no pending byte or carriage return carries over from one case to the next. A case can
 * end with a pause, which stands for the terminal falling silent and forces out a key still begun.
 * A separate test gives the decoder a conversion function for a single-byte character set and
 * feeds it directly.
 */
#include "platform/console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the keys in the order the decoder completes them; one byte may add none, one or
// several. With `pause_at_end` false, a key still incomplete at the end adds nothing to the
// result, so a case that ends in a cut key needs the pause to see it.
std::vector<Key> Decode(const std::string& bytes, bool pause_at_end) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (char c : bytes) {
    for (const Key& key : decoder.Feed(static_cast<unsigned char>(c))) keys.push_back(key);
  }
  if (pause_at_end) {
    for (const Key& key : decoder.Pause()) keys.push_back(key);
  }
  // Checks something only after a pause, which must leave nothing begun, whether the pending bytes
  // came out as typed keys or as one unknown key.
  EXPECT_FALSE(pause_at_end && decoder.InKey());
  return keys;
}

// The text stays empty, and it is compared too, so a special key that carried its bytes along
// would fail.
Key K(KeyKind kind) { return Key{kind, {}}; }
Key C(const std::string& c) { return Key{KeyKind::kChar, c}; }

struct DecodeCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores, as GoogleTest requires.
  const char* name;
  // Set from plain literals, which end at the first zero byte, so a case with a NUL would need a
  // string built with its length.
  std::string bytes;
  bool pause_at_end;
  std::vector<Key> keys;
};

class KeyDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoding, GivesTheKeys) {
  const DecodeCase& c = GetParam();
  std::vector<Key> keys = Decode(c.bytes, c.pause_at_end);
  // Stops the test on a difference in length, as the loop below indexes both lists by the same
  // `i`.
  ASSERT_EQ(keys.size(), c.keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].kind, c.keys[i].kind) << i;
    EXPECT_EQ(keys[i].ch, c.keys[i].ch) << i;
  }
}

using enum KeyKind;

// Some counts follow from where the decoder gives up. In "Overlong", 0x80 already makes 0xE0
// malformed, giving one unknown key, and 0xAF, no lead byte, gives the second. In
// "OverlongSequenceIsSkipped", the pending text stops growing at 16 bytes (ESC, "[" and 14
// digits), the other 26 digits are dropped, and "~" still ends the sequence, so "a" is read as a
// key of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyDecoding,
    testing::Values(
        DecodeCase{"Ascii", "oN t", false, {C("o"), C("N"), C(" "), C("t")}},
        DecodeCase{"Accented", "éçº", false, {C("é"), C("ç"), C("º")}},
        DecodeCase{
            "AnyCharacter", "€😀日œ’a", false, {C("€"), C("😀"), C("日"), C("œ"), C("’"), C("a")}},
        DecodeCase{"CombiningMark", "e\xCC\x81", false, {C("e"), C("\xCC\x81")}},
        DecodeCase{"MalformedUtf8",
                   "\xC3"
                   "a\x80",
                   false,
                   {K(kUnknown), C("a"), K(kUnknown)}},
        DecodeCase{"Overlong", "\xE0\x80\xAF", false, {K(kUnknown), K(kUnknown)}},
        DecodeCase{"Surrogate",
                   "\xED\xA0\x80"
                   "a",
                   false,
                   {K(kUnknown), K(kUnknown), C("a")}},
        DecodeCase{"C1Control",
                   "\xC2\x9B"
                   "a",
                   false,
                   {K(kUnknown), C("a")}},
        DecodeCase{"CutCharacterThenPause", "\xF0\x9F\x98", true, {K(kUnknown)}},
        DecodeCase{"Enter", "\r", false, {K(kEnter)}},
        DecodeCase{"LineFeedIsEnter", "\n", false, {K(kEnter)}},
        DecodeCase{"CarriageReturnLineFeedIsOneEnter", "\r\n\n", false, {K(kEnter), K(kEnter)}},
        DecodeCase{"Backspaces", "\x7F\x08", false, {K(kBackspace), K(kBackspace)}},
        DecodeCase{"BreakKeys", "\x03\x1C\x1A", false, {K(kInterrupt), K(kQuit), K(kSuspend)}},
        DecodeCase{
            "ControlKeysMeanNothing", "\x04\x01\t", false, {K(kUnknown), K(kUnknown), K(kUnknown)}},
        DecodeCase{"Arrows",
                   "\x1b[D\x1b[C\x1bOD\x1bOC",
                   false,
                   {K(kLeft), K(kRight), K(kLeft), K(kRight)}},
        DecodeCase{"HomeForms",
                   "\x1b[H\x1bOH\x1b[1~\x1b[7~",
                   false,
                   {K(kHome), K(kHome), K(kHome), K(kHome)}},
        DecodeCase{
            "EndForms", "\x1b[F\x1bOF\x1b[4~\x1b[8~", false, {K(kEnd), K(kEnd), K(kEnd), K(kEnd)}},
        DecodeCase{"InsertDelete", "\x1b[2~\x1b[3~", false, {K(kInsert), K(kDelete)}},
        DecodeCase{"UnknownSequences",
                   "\x1b[A\x1b[1;5D\x1b[15~\x1bOP",
                   false,
                   {K(kUnknown), K(kUnknown), K(kUnknown), K(kUnknown)}},
        DecodeCase{"LoneEscape", "\x1b", true, {K(kEscape)}},
        DecodeCase{"EscapeEscape", "\x1b\x1b", true, {K(kEscape), K(kEscape)}},
        DecodeCase{"EscapeThenSequence", "\x1b\x1b[D", false, {K(kEscape), K(kLeft)}},
        DecodeCase{"EscapeThenCharacter", "\x1bx", false, {K(kEscape), C("x")}},
        DecodeCase{"EscapeThenEnter", "\x1b\r", false, {K(kEscape), K(kEnter)}},
        DecodeCase{"EscapeThenBreakKey", "\x1b\x03", false, {K(kEscape), K(kInterrupt)}},
        DecodeCase{"EscapeThenAccent", "\x1b\xC3\xA9", false, {K(kEscape), C("\xC3\xA9")}},
        // Esc, then "O" or "[" typed at once, as "O" opens "Oui": what no
        // key's sequence goes on with is typed.
        DecodeCase{"EscapeThenOui", "\x1bOui", false, {K(kEscape), C("O"), C("u"), C("i")}},
        DecodeCase{"EscapeThenBracketN", "\x1b[n", false, {K(kEscape), C("["), C("n")}},
        DecodeCase{"EscapeThenOThenEscape", "\x1bO\x1b[D", false, {K(kEscape), C("O"), K(kLeft)}},
        DecodeCase{"EscapeThenOThenEnter", "\x1bO\r", false, {K(kEscape), C("O"), K(kEnter)}},
        DecodeCase{"EscapeThenOThenPause", "\x1bO", true, {K(kEscape), C("O")}},
        DecodeCase{"EscapeThenBracketThenPause", "\x1b[", true, {K(kEscape), C("[")}},
        DecodeCase{"CutSequenceThenPause", "\x1b[1", true, {K(kUnknown)}},
        DecodeCase{"ConsoleFunctionKey", "\x1b[[Aa", false, {K(kUnknown), C("a")}},
        DecodeCase{"ControlBreaksASequence", "\x1b[1\x03", false, {K(kUnknown), K(kInterrupt)}},
        DecodeCase{"OverlongSequenceIsSkipped",
                   "\x1b[" + std::string(40, '1') + "~a",
                   false,
                   {K(kUnknown), C("a")}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// A terminal of a single-byte set sends one byte for a character: no byte
// waits for another, and the escape sequences are as on any terminal.
TEST(KeyDecoder, SingleByteSetGivesItsCharactersAsUtf8) {
  // 0xE9 would also open a three-byte UTF-8 character, so getting "é" at once shows that the
  // function is asked before any UTF-8 decoding. Every other high byte, such as 0x81, has no
  // character and gives an unknown key.
  KeyDecoder decoder([](unsigned char byte) -> std::optional<std::string> {
    if (byte == 0xE9) return "é";
    return std::nullopt;
  });
  std::vector<Key> keys;
  // The literal is split because "a" is a hexadecimal digit and would otherwise be taken into the
  // \x81 escape.
  for (unsigned char byte : std::string("\xE9\x81"
                                        "a\x1b[D")) {
    for (const Key& key : decoder.Feed(byte)) keys.push_back(key);
  }
  EXPECT_EQ(keys, (std::vector<Key>{C("é"), K(kUnknown), C("a"), K(kLeft)}));
  EXPECT_FALSE(decoder.InKey());
}

}  // namespace
