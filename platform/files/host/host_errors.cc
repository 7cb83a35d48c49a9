/*
 * Both public mappings first settle the errors whose DOS number depends on the operation, then ask
 * DeviceErrorNumber, and use a fallback of their own when it has nothing.
 */
#include "platform/files/host/host_errors.h"

#include <cerrno>
#include <optional>

namespace {

// Device failures, common to both tables; nothing for any other error.
std::optional<DosErrorNumber> DeviceErrorNumber(int error) {
  switch (error) {
    case EIO: return kDeviceIoError;
    case ENOMEDIUM: return kDiskNotReady;
    case EMEDIUMTYPE: return kDiskMediaError;
    case ENXIO:
    case ENODEV: return kDeviceUnavailable;
    case EROFS:
    case EBUSY: return kPermissionDenied;
    default: return std::nullopt;
  }
}

}  // namespace

DosErrorNumber ListingErrorNumber(int error) {
  if (error == EACCES || error == EPERM) return kPermissionDenied;
  return DeviceErrorNumber(error).value_or(kDeviceIoError);
}

DosErrorNumber DeletionErrorNumber(int error) {
  if (error == EACCES || error == EPERM) return kPathFileAccessError;
  if (error == ETXTBSY) return kPermissionDenied;
  // ENOENT matches no case before this, so it becomes kFileNotFound here; ListingErrorNumber would
  // give kDeviceIoError.
  return DeviceErrorNumber(error).value_or(kFileNotFound);
}
