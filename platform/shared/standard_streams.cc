/*
 * Fills closed descriptors 0 to 2 in ascending order, since open takes the lowest free number.
 */
#include "platform/shared/standard_streams.h"

#include <fcntl.h>

void KeepStandardStreamsTaken() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDONLY) != fd) return;
  }
}
