#include "platform/files/host/host_errors.h"

#include <cerrno>

#include "platform/shared/dos_error.h"

namespace {

// Device failures, common to both tables; 0 for any other error.
int16_t DeviceErrorNumber(int error) {
  switch (error) {
    case EIO: return kDeviceIoError;
    case ENOMEDIUM: return kDiskNotReady;
    case EMEDIUMTYPE: return kDiskMediaError;
    case ENXIO:
    case ENODEV: return kDeviceUnavailable;
    case EROFS:
    case EBUSY: return kPermissionDenied;
    default: return 0;
  }
}

}  // namespace

int16_t ListingErrorNumber(int error) {
  if (error == EACCES || error == EPERM) return kPermissionDenied;
  const int16_t device = DeviceErrorNumber(error);
  if (device != 0) return device;
  return kDeviceIoError;
}

int16_t DeletionErrorNumber(int error) {
  if (error == EACCES || error == EPERM) return kPathFileAccessError;
  if (error == ETXTBSY) return kPermissionDenied;
  const int16_t device = DeviceErrorNumber(error);
  if (device != 0) return device;
  return kFileNotFound;
}
