#include "cmdline/parse_command_line.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  std::vector<std::string> arguments;
  std::array<Text, 3> params;
  std::array<Text, 3> typed;
};

class ParseCommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(ParseCommandLineTest, FillsTheSlots) {
  RunState state;
  ParseCommandLine(state, GetParam().arguments);
  EXPECT_EQ(state.Params, GetParam().params);
  EXPECT_EQ(state.TypedParams, GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLineTest,
    testing::Values(
        Case{{}, {"", "", ""}, {"", "", ""}}, Case{{"ref"}, {"REF", "", ""}, {"ref", "", ""}},
        Case{{"a", "b", "/y", "d", "e"}, {"A", "B", "/Y"}, {"a", "b", "/y"}},
        // An argument past the third is never converted.
        Case{{"a", "b", "/y", "\xff"}, {"A", "B", "/Y"}, {"a", "b", "/y"}},
        // Every argument keeps its slot; an empty or blank one
        // leaves it empty.
        Case{{"", "ref", "del", "/Y"}, {"", "REF", "DEL"}, {"", "ref", "del"}},
        Case{{"ref", " \t", "/Y"}, {"REF", "", "/Y"}, {"ref", "", "/Y"}},
        Case{{"ref", "del", ""}, {"REF", "DEL", ""}, {"ref", "del", ""}},
        Case{{"", " \t", "a", "\t", "b"}, {"", "", "A"}, {"", "", "a"}},
        Case{{"My Ref", " lead"}, {"MY REF", " LEAD", ""}, {"My Ref", " lead", ""}},
        // Only a to z change: accented letters keep their case.
        Case{{"été", "Ü"}, {"éTé", "Ü", ""}, {"été", "Ü", ""}},
        // Any bytes are taken: characters of any script, and
        // bytes that are not UTF-8.
        Case{{"\xE6\x97\xA5"
              "a",
              "\xFF\xFE"
              "b"},
             {"\xE6\x97\xA5"
              "A",
              "\xFF\xFE"
              "B",
              ""},
             {"\xE6\x97\xA5"
              "a",
              "\xFF\xFE"
              "b",
              ""}},
        // Options fill no slot, wherever they stand; known or not.
        Case{{"--trash", "ref", "--x", "del", "--trash", "/l"},
             {"REF", "DEL", "/L"},
             {"ref", "del", "/l"}},
        // "--" ends the options: what follows are words, "--"
        // itself is none.
        Case{{"--", "--x", "del"}, {"--X", "DEL", ""}, {"--x", "del", ""}},
        Case{{"ref", "--", "--", "--trash"}, {"REF", "--", "--TRASH"}, {"ref", "--", "--trash"}},
        // A word that only holds a dash, or opens with one dash,
        // is a word.
        Case{{"-", "-x", " --y"}, {"-", "-X", " --Y"}, {"-", "-x", " --y"}}));

struct OptionCase {
  std::vector<std::string> arguments;
  HostOptions options;
  HostRequest request;
  Text unknown;
  size_t words;
};

class HostOptionsTest : public testing::TestWithParam<OptionCase> {};

TEST_P(HostOptionsTest, ReadsTheOptions) {
  const OptionCase& c = GetParam();
  RunState state;
  const CommandLine command_line = ParseCommandLine(state, c.arguments);
  EXPECT_EQ(command_line.options.same_content, c.options.same_content);
  EXPECT_EQ(command_line.options.trash, c.options.trash);
  EXPECT_EQ(command_line.options.null_paths, c.options.null_paths);
  EXPECT_EQ(command_line.request, c.request);
  EXPECT_EQ(command_line.unknown_option, c.unknown);
  EXPECT_EQ(command_line.word_count, c.words);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostOptionsTest,
    testing::Values(
        OptionCase{{}, {}, HostRequest::kNone, "", 0},
        OptionCase{{"ref", "del"}, {}, HostRequest::kNone, "", 2},
        OptionCase{{"--trash", "ref", "del"}, {.trash = true}, HostRequest::kNone, "", 2},
        OptionCase{{"ref", "--trash", "del"}, {.trash = true}, HostRequest::kNone, "", 2},
        OptionCase{{"ref", "del", "/Y", "--trash"}, {.trash = true}, HostRequest::kNone, "", 3},
        OptionCase{
            {"--same-content", "ref", "del"}, {.same_content = true}, HostRequest::kNone, "", 2},
        OptionCase{{"ref", "del", "--same-content", "--trash", "/Y"},
                   {.same_content = true, .trash = true},
                   HostRequest::kNone,
                   "",
                   3},
        OptionCase{{"--same-contents", "ref"}, {}, HostRequest::kNone, "--same-contents", 1},
        OptionCase{{"ref", "--null", "del", "/L"}, {.null_paths = true}, HostRequest::kNone, "", 3},
        OptionCase{{"--nul", "--NULL", "--null", "--", "--null"},
                   {.null_paths = true},
                   HostRequest::kNone,
                   "--nul",
                   1},
        // An empty word still counts; only options are taken out.
        OptionCase{{"", "--trash"}, {.trash = true}, HostRequest::kNone, "", 1},
        // Options are spelt exactly: any other "--" word is unknown, the
        // first one kept.
        OptionCase{{"--trashes", "ref", "--Trash"}, {}, HostRequest::kNone, "--trashes", 1},
        OptionCase{{"ref", "del", "--TRASH", "--trash"},
                   {.trash = true},
                   HostRequest::kNone,
                   "--TRASH",
                   2},
        OptionCase{{"--help=x"}, {}, HostRequest::kNone, "--help=x", 0},
        OptionCase{{"---"}, {}, HostRequest::kNone, "---", 0},
        // After "--" nothing is an option.
        OptionCase{{"--", "--trash", "--bad"}, {}, HostRequest::kNone, "", 2},
        OptionCase{{"--"}, {}, HostRequest::kNone, "", 0},
        // Help and version anywhere; the first of them counts. "-h" only
        // as the first word and before "--".
        OptionCase{{"--help"}, {}, HostRequest::kHelp, "", 0},
        OptionCase{{"ref", "del", "--help"}, {}, HostRequest::kHelp, "", 2},
        OptionCase{{"-h", "x", "y"}, {}, HostRequest::kHelp, "", 3},
        OptionCase{{"ref", "-h"}, {}, HostRequest::kNone, "", 2},
        OptionCase{{"--", "-h"}, {}, HostRequest::kNone, "", 1},
        OptionCase{{"--trash", "-h"}, {.trash = true}, HostRequest::kHelp, "", 1},
        OptionCase{{"--version", "--help"}, {}, HostRequest::kVersion, "", 0},
        OptionCase{{"--help", "--version"}, {}, HostRequest::kHelp, "", 0},
        OptionCase{{"-h", "--version"}, {}, HostRequest::kHelp, "", 1},
        OptionCase{{"ref", "--version", "--bad"}, {}, HostRequest::kVersion, "--bad", 1},
        // Past the third word, a word that opens with a dash of any kind is
        // an unknown option, on either side of "--"; any other is dropped.
        OptionCase{{"a", "b", "/Y", "-x"}, {}, HostRequest::kNone, "-x", 4},
        OptionCase{{"a", "b", "/Y", "x", "\u2014trash"}, {}, HostRequest::kNone, "\u2014trash", 5},
        OptionCase{{"--", "a", "b", "c", "--trash"}, {}, HostRequest::kNone, "--trash", 4},
        OptionCase{{"a", "b", "c", "\xE2\x80\x94"}, {}, HostRequest::kNone, "\xE2\x80\x94", 4},
        OptionCase{{"a", "b", "c", "\xE2\x80", "x-", " -"}, {}, HostRequest::kNone, "", 6},
        OptionCase{{"-x", "\u2014", "\uFF0D"}, {}, HostRequest::kNone, "", 3},
        // Behind characters that show as nothing or as a blank the shell
        // keeps in the word; such characters alone are no dash.
        OptionCase{{"a", "b", "c", "\u00A0\u200B-x"}, {}, HostRequest::kNone, "\u00A0\u200B-x", 4},
        OptionCase{{"a", "b", "c", "\u00A0\uFEFF", "\u00ADx"}, {}, HostRequest::kNone, "", 5}));

}  // namespace
