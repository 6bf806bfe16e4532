// The pieces the exchange runs share.
#include "exchange/exchangerun.h"

#include "core/files/filemanager.h"

namespace jurnal {

std::string exchangeFilePath() {
  std::string folder = FileManager::folder();
  if (folder.empty()) return "jurnal.txt";
  if (folder.back() != '/') folder += '/';
  return folder + "jurnal.txt";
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

std::string importRunError(const std::string& path, ProcessManager::Outcome outcome,
                           const Result& readError, const std::string& keyError) {
  if (outcome == ProcessManager::Outcome::Failed)
    return messageWith(MessageCode::ExchangeReadFailed, {path, readError.text()});
  if (!keyError.empty()) return messageWith(MessageCode::KeysNotBuilt, {keyError});
  return {};
}

std::string exportRunError(const std::string& path, const Result& openError, bool written,
                           const Result& writeError, const std::string& readError,
                           ProcessManager::Outcome& outcome) {
  if (!openError)
    return messageWith(MessageCode::ExchangeNotOpenedToWrite, {path, openError.text()});
  if (!written) {
    outcome = ProcessManager::Outcome::Failed;
    return messageWith(MessageCode::ExchangeWriteFailed, {path, writeError.text()});
  }
  if (outcome == ProcessManager::Outcome::Failed)
    return messageWith(MessageCode::JurnalReadFailed, {readError});
  return {};
}

}  // namespace jurnal
