/*
 * Checks the text rules for the two directory parameters on states filled by hand, with no file
 * system involved. One test runs a table of pairs through NormalizePaths and compares the shown
 * and the typed patterns. The other follows references that look like file specifications through
 * TakeReferenceAsDirectory, then probes the edges of the four-character rule.
 */
#include "cmdline/normalize_paths.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

// The inputs come first, then the results expected for them; the table fills the fields by
// position, so their order matters.
struct Case {
  Text reference, deletion;
  Text ref_pattern, del_prefix, del_pattern;
};

class NormalizePathsTest : public testing::TestWithParam<Case> {};

// The cast matters because tolower is undefined for negative values other than EOF.
Text Lower(Text text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The typed forms follow the same rules from the parameters as typed (here in
// lower case), and keep their spelling.
TEST_P(NormalizePathsTest, GivesThePatternsAndThePrefix) {
  RunState state;
  state.RefPattern = GetParam().reference;
  state.DelPattern = GetParam().deletion;
  // NormalizePaths rewrites RefPattern and DelPattern in place but starts the typed patterns from
  // TypedParams, so both sets must be filled.
  state.TypedParams[0] = Lower(GetParam().reference);
  state.TypedParams[1] = Lower(GetParam().deletion);
  NormalizePaths(state);
  EXPECT_EQ(state.RefPattern, GetParam().ref_pattern);
  EXPECT_EQ(state.DelPrefix, GetParam().del_prefix);
  EXPECT_EQ(state.DelPattern, GetParam().del_pattern);
  EXPECT_EQ(state.TypedRefPattern, Lower(GetParam().ref_pattern));
  EXPECT_EQ(state.TypedDelPattern, Lower(GetParam().del_pattern));
}

// In "C:\A.B\SUB" the last four characters are "\SUB", so the earlier "." does not count and
// "\*.*" is added; in "C:\REF\?.DOC" they are ".DOC", and the text stays. A bare "C:" gets a
// separator as the reference but none as the deletion directory, where the prefix remains "C:".
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizePathsTest,
    testing::Values(Case{"C:\\REF", "C:\\DEL", "C:\\REF\\*.*", "C:\\DEL\\", "C:\\DEL\\*.*"},
                    Case{"C:\\REF\\", "C:\\DEL\\", "C:\\REF\\*.*", "C:\\DEL\\", "C:\\DEL\\*.*"},
                    Case{"C:\\REF\\A*.TXT", "C:", "C:\\REF\\A*.TXT", "C:", "C:*.*"},
                    Case{"C:\\REF\\?.DOC", "SUB", "C:\\REF\\?.DOC", "SUB\\", "SUB\\*.*"},
                    Case{"C:\\REF\\README", "D:", "C:\\REF\\README\\*.*", "D:", "D:*.*"},
                    Case{"C:\\A.B\\SUB", "X", "C:\\A.B\\SUB\\*.*", "X\\", "X\\*.*"},
                    Case{"C:", "/", "C:\\*.*", "/", "/*.*"},
                    Case{"REF/", "DEL/", "REF/*.*", "DEL/", "DEL/*.*"},
                    Case{"REF//", "DEL//", "REF//*.*", "DEL//", "DEL//*.*"},
                    Case{"R", "D", "R\\*.*", "D\\", "D\\*.*"}));

// A file specification's text that names a directory after all becomes a
// bare directory, as typed and as shown.
TEST(NormalizePaths, ReferenceTakenAsDirectoryAfterAll) {
  const struct {
    Text typed, pattern;
  } cases[] = {{"ref.d", "ref.d\\*.*"},
               {".", ".\\*.*"},
               {"..", "..\\*.*"},
               {"./", "./*.*"},
               {"a.b\\", "a.b\\*.*"}};
  for (const auto& c : cases) {
    RunState state;
    state.RefPattern = c.typed;
    state.TypedParams[0] = c.typed;
    state.DelPattern = "D";
    state.TypedParams[1] = "D";
    NormalizePaths(state);
    EXPECT_TRUE(EndsInFileSpecification(c.typed)) << c.typed;
    // The text must come through unchanged, since TakeReferenceAsDirectory appends to it and a
    // suffix already there would be doubled.
    EXPECT_EQ(state.RefPattern, c.typed);
    TakeReferenceAsDirectory(state);
    EXPECT_EQ(state.RefPattern, c.pattern);
    EXPECT_EQ(state.TypedRefPattern, c.pattern);
  }
  EXPECT_FALSE(EndsInFileSpecification("ref"));
  EXPECT_FALSE(EndsInFileSpecification("a.b/sub"));
  // Characters, not bytes, count among the last four.
  EXPECT_TRUE(EndsInFileSpecification("REF/A.ÉÉ"));
  // ".ÉÉÉ" is four characters but seven bytes, so counting bytes would miss the "."; a fourth É
  // pushes it out of reach.
  EXPECT_TRUE(EndsInFileSpecification("REF/.ÉÉÉ"));
  EXPECT_FALSE(EndsInFileSpecification("REF/.ÉÉÉÉ"));
  EXPECT_TRUE(EndsInFileSpecification("REF/.\xC3\xC3\xC3"));  // stray bytes are characters
}

}  // namespace
