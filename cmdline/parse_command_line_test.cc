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
    testing::Values(Case{{}, {"", "", ""}, {"", "", ""}},
                    Case{{"ref"}, {"REF", "", ""}, {"ref", "", ""}},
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
                    Case{{"\xE6\x97\xA5" "a", "\xFF\xFE" "b"},
                         {"\xE6\x97\xA5" "A", "\xFF\xFE" "B", ""},
                         {"\xE6\x97\xA5" "a", "\xFF\xFE" "b", ""}}));

}  // namespace
