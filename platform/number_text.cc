#include "platform/number_text.h"

Text NumberText(int64_t n) {
  // Work on the magnitude as unsigned so that the most negative value works.
  uint64_t magnitude = n < 0 ? uint64_t{0} - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  Text digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  return (n < 0 ? "-" : " ") + digits;
}
