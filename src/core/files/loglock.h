// The lock that tells users of one data folder from each other: every program that works on
// the log holds it shared for as long as it may have the log open; putting a backup back holds
// it exclusively, so it never replaces the files under a running program. An advisory lock
// (flock) on the hidden file .jurnal.lock in the folder; the system drops it when the process ends,
// however it ends, so a crash never leaves the folder locked.
#pragma once

#include <string>

#include "core/result.h"

namespace jurnal {

class LogLock {
 public:
  static constexpr const char* kFileName = ".jurnal.lock";

  LogLock() = default;
  ~LogLock();
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;

  // Takes the lock of `folder` ("" = the working directory), creating the lock file when
  // missing. Shared waits for an exclusive holder (a restore takes well under a minute);
  // exclusive never waits. Fails when the lock is held elsewhere (LogLockHeld) or the file
  // cannot be opened (the file and the system's message).
  Result lockShared(const std::string& folder);
  Result tryLockExclusive(const std::string& folder);
  void unlock();
  bool isLocked() const { return m_fd >= 0; }

 private:
  Result take(const std::string& folder, int operation);

  int m_fd = -1;
};

}  // namespace jurnal
