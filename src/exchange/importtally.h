// The counts both import runs (text and ADIF) keep: contacts added and durable, those added in
// the open transaction and not yet, the failures with the number (line or record) of the
// earliest and why, and the stop that ends a run when the log refuses a write.
#pragma once

#include <cstdint>
#include <string>

namespace jurnal {

class ProcessManager;

class ImportTally {
 public:
  // A contact added in the open transaction; `number` is its line or record.
  void addPending(std::uint64_t number) {
    if (m_pending++ == 0) m_pendingFirst = number;
  }
  // A contact added on its own, durable at once.
  void addDurable() { ++m_added; }
  // The pending adds became durable (a commit, or no transaction was open).
  void keepPending() {
    m_added += m_pending;
    m_pending = 0;
  }
  // The pending adds were rolled back; how many there were.
  std::uint64_t dropPending() {
    const std::uint64_t n = m_pending;
    m_pending = 0;
    return n;
  }
  // The durable adds were taken out again; how many there were.
  std::uint64_t dropAdded() {
    const std::uint64_t n = m_added;
    m_added = 0;
    return n;
  }

  // `count` records from `number` on were not added for `why`: the earliest number keeps its
  // reason. A count of 0 (a failure that lost nothing) gives the reason only when there is none.
  void fail(std::uint64_t count, std::uint64_t number, const std::string& why);
  // The run stops at `number` for `why` and the manager, when running, is cancelled. The first
  // stop is kept; false when the run had stopped already.
  bool stop(std::uint64_t number, const std::string& why, ProcessManager* manager);
  // The stop is moved to `number` for `why`, as when a whole load was taken back.
  void restop(std::uint64_t number, const std::string& why);

  std::uint64_t added() const { return m_added; }
  std::uint64_t pending() const { return m_pending; }
  std::uint64_t pendingFirst() const { return m_pendingFirst; }
  std::uint64_t failed() const { return m_failed; }
  std::uint64_t firstFailed() const { return m_firstFailed; }
  const std::string& firstFailure() const { return m_firstFailure; }
  bool stopped() const { return m_stopped; }
  std::uint64_t stopNumber() const { return m_stopNumber; }
  const std::string& stopReason() const { return m_stopReason; }

 private:
  std::uint64_t m_added = 0;
  std::uint64_t m_pending = 0;
  std::uint64_t m_pendingFirst = 0;
  std::uint64_t m_failed = 0;
  std::uint64_t m_firstFailed = 0;
  std::string m_firstFailure;
  bool m_stopped = false;
  std::uint64_t m_stopNumber = 0;
  std::string m_stopReason;
};

}  // namespace jurnal
