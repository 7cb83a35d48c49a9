#include "platform/console/number_text.h"

#include <string>

Text NumberText(int64_t n) {
  // The magnitude as unsigned, so that the most negative value works too.
  const uint64_t magnitude =
      n < 0 ? uint64_t{0} - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  Text text(1, n < 0 ? '-' : ' ');
  text += std::to_string(magnitude);
  return text;
}
