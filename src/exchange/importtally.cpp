// The counts of an import run: adds, failures and the stop.
#include "exchange/importtally.h"

#include "platform/processmanager.h"

namespace jurnal {

void ImportTally::fail(std::uint64_t count, std::uint64_t number, const std::string& why) {
  if (count == 0) {
    if (m_firstFailure.empty()) m_firstFailure = why;
    return;
  }
  if (m_failed == 0 || number < m_firstFailed) {
    m_firstFailed = number;
    m_firstFailure = why;
  }
  m_failed += count;
}

bool ImportTally::stop(std::uint64_t number, const std::string& why, ProcessManager* manager) {
  if (m_stopped) return false;
  m_stopped = true;
  m_stopNumber = number;
  m_stopReason = why;
  if (manager && manager->running()) manager->cancel();
  return true;
}

void ImportTally::restop(std::uint64_t number, const std::string& why) {
  m_stopped = true;
  m_stopNumber = number;
  m_stopReason = why;
}

}  // namespace jurnal
