// The program's language through the real binary: French, its own, wherever
// no catalogue applies, and English, from the built catalogue, where the
// locale asks for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/binary_runner.h"
#include "tests/made_locale.h"
#include "tests/temp_tree.h"
#include "tests/test_name.h"

namespace {

const std::string kFrenchBanner =
    "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie\n";
const std::string kEnglishBanner =
    "DupeZap 1.12 (c) Exemple Logiciels, sample software without warranty\n";

// A run in `locale` (made for the test, unless it is one of C's), named by
// LC_ALL or by LANG alone, with LANGUAGE as given (none by default,
// whatever the tests run with).
enum class By { kLcAll, kLang };
Environment In(const std::string& locale, const std::string& language = "", By by = By::kLcAll) {
  Environment environment;
  if (locale.find('_') != std::string::npos) environment = InLocale(locale);
  environment.emplace_back("LANGUAGE", language);
  environment.emplace_back("LC_ALL", by == By::kLcAll ? locale : "");
  environment.emplace_back("LANG", locale);
  return environment;
}

struct LanguageCase {
  std::string locale;
  std::string language;
  By by;
  bool english;
};

class LanguageChoice : public testing::TestWithParam<LanguageCase> {};

// The locale chooses, LANGUAGE before it; the C locales are no language, so
// that LANGUAGE does not apply there.
TEST_P(LanguageChoice, ShowsTheLanguageThatTheLocaleAsksFor) {
  const LanguageCase& c = GetParam();
  const BinaryRun run = RunDupezap({"--version"}, {.environment = In(c.locale, c.language, c.by)});
  EXPECT_EQ(run.out, c.english ? kEnglishBanner : kFrenchBanner);
  EXPECT_EQ(run.exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(Locales, LanguageChoice,
                         testing::Values(LanguageCase{"en_US.UTF-8", "", By::kLcAll, true},
                                         LanguageCase{"en_US.UTF-8", "", By::kLang, true},
                                         LanguageCase{"fr_FR.UTF-8", "", By::kLang, false},
                                         LanguageCase{"fr_FR.UTF-8", "", By::kLcAll, false},
                                         LanguageCase{"en_US.UTF-8", "fr", By::kLcAll, false},
                                         LanguageCase{"fr_FR.UTF-8", "en", By::kLcAll, true},
                                         LanguageCase{"en_US.UTF-8", "de:en", By::kLcAll, true},
                                         LanguageCase{"C.UTF-8", "en", By::kLcAll, false},
                                         LanguageCase{"C", "en", By::kLcAll, false},
                                         LanguageCase{"POSIX", "en", By::kLcAll, false}),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                           const LanguageCase& c = info.param;
                           return TestNameOf((c.by == By::kLang ? "LANG " : "") + c.locale +
                                             " LANGUAGE " + c.language);
                         });

}  // namespace
