// The reasons of failed system calls.
#include "core/systemfailure.h"

#include <cstring>

namespace jurnal {

namespace {

MessageCode reasonOf(int errnoValue) {
  switch (errnoValue) {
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
      return MessageCode::ForeignText;
  }
}

}  // namespace

Result systemFailure(int errnoValue) {
  if (errnoValue == 0) return Result();
  return Result(reasonOf(errnoValue), {std::strerror(errnoValue)});
}

std::string systemMessage(const Result& failure) {
  return failure.args().empty() ? failure.text() : failure.args().front();
}

}  // namespace jurnal
