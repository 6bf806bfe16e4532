// The reasons of failed system calls.
#include "core/systemfailure.h"

#include <cstring>

namespace jurnal {

Result systemFailure(int errnoValue) {
  switch (errnoValue) {
    case 0:
      return Result();
    case EWOULDBLOCK:
      return MessageCode::FileBusy;
    case ENOENT:
    case ENOTDIR:
      return MessageCode::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return MessageCode::FileNoAccess;
    case ENOSPC:
    case EDQUOT:
      return MessageCode::DiskFull;
    case EFBIG:
      return MessageCode::FileTooLarge;
    case EISDIR:
      return MessageCode::FileIsFolder;
    case kNotRegularFile:
      return MessageCode::NotRegularFile;
    default:
      return foreignFailure(std::strerror(errnoValue));
  }
}

}  // namespace jurnal
