// The pieces the exchange runs share.
#include "exchange/exchangerun.h"

#include <cerrno>
#include <cstring>

#include "core/files/filemanager.h"
#include "core/text/blockreader.h"

namespace jurnal {

std::string exchangeFilePath() {
  std::string folder = FileManager::folder();
  if (folder.empty()) return "jurnal.txt";
  if (folder.back() != '/') folder += '/';
  return folder + "jurnal.txt";
}

namespace {

MessageCode reasonCode(int e) {
  switch (e) {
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
      return MessageCode::None;
  }
}

}  // namespace

std::string exchangeErrorReason(int e) {
  const MessageCode code = reasonCode(e);
  return code == MessageCode::None ? std::strerror(e) : messageText(code).text;
}

bool withJurnalOpen(ThreadFiles& files, std::string& error, const std::function<void()>& body) {
  FileManager& jurnal = FileManager::jurnal();
  if (!jurnal.open(files)) {
    error = messageText(MessageCode::JurnalNotOpened).text;
    return false;
  }
  body();
  jurnal.close(files);
  return true;
}

void runToEnd(ProcessManager& manager, const std::function<void(int)>& progress,
              const std::function<void()>& afterSlice) {
  if (progress) QObject::connect(&manager, &ProcessManager::progressChanged, progress);
  if (!manager.start()) return;
  while (manager.running()) {
    manager.runSlice();
    if (afterSlice) afterSlice();
  }
}

std::string importRunError(const std::string& path, ProcessManager::Outcome outcome, int readError,
                           const std::string& keyError) {
  if (outcome == ProcessManager::Outcome::Failed)
    return messageWith(MessageCode::ExchangeReadFailed, {path, exchangeErrorReason(readError)});
  if (!keyError.empty()) return messageWith(MessageCode::KeysNotBuilt, {keyError});
  return {};
}

std::string exportRunError(const std::string& path, int openError, bool written, int writeError,
                           const std::string& readError, ProcessManager::Outcome& outcome) {
  if (openError)
    return messageWith(MessageCode::ExchangeNotOpenedToWrite,
                       {path, exchangeErrorReason(openError)});
  if (!written) {
    outcome = ProcessManager::Outcome::Failed;
    return messageWith(MessageCode::ExchangeWriteFailed, {path, exchangeErrorReason(writeError)});
  }
  if (outcome == ProcessManager::Outcome::Failed)
    return messageWith(MessageCode::JurnalReadFailed, {readError});
  return {};
}

}  // namespace jurnal
