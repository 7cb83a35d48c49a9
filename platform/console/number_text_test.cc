/*
 * Compares NumberText with the exact text expected for zero, both signs and the lowest int64_t.
 */
#include "platform/console/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(NumberText, SignPlaceThenDigits) {
  struct Case {
    int64_t n;
    const char* text;
  };
  const Case cases[] = {
      {0, " 0"},
      {7, " 7"},
      {-7, "-7"},
      {32767, " 32767"},
      {-32768, "-32768"},
      {100, " 100"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
  };
  // A mismatch does not end the loop, so the streamed number tells which case failed.
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.n), c.text) << c.n;
}
