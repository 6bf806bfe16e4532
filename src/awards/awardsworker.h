// The awards window's counting worker: on a thread of its own, with its own read-only
// connection to the log, it counts the awards once (a pass over the stored places), then every
// half second follows what changed: the contacts the change feed names are read again and
// their counts moved; a change the feed cannot name (another program wrote to the log, a whole
// table changed) is counted afresh. Each result goes to the window as a snapshot; the window's
// thread never waits for the log.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "awards/awardssnapshot.h"
#include "core/awards/awardcontacts.h"
#include "core/awards/awardtally.h"

namespace jurnal {

class FileDriver;
class JurnalStore;

class AwardsWorker final : public QObject {
  Q_OBJECT
 public:
  using SnapshotPtr = std::shared_ptr<const AwardsSnapshot>;

  // `log`: a closed driver of the contact log (FileManager::makeDriver()), opened by start().
  AwardsWorker(std::unique_ptr<FileDriver> log, ConfirmRule rule);
  ~AwardsWorker() override;

  // Asked from any thread: stops a count under way as soon as it can.
  void stop() { m_stop = true; }

  // These run on the worker's thread (call them through QMetaObject::invokeMethod). `sequence`
  // is ContactChanges' newest sequence number, read before the count.
  void start(std::uint64_t sequence);  // opens the log and counts
  void follow();                       // counts what changed since the last snapshot
  void readContacts(Award award, int item, const std::string& prefix, int band, ModeFilter filter);

 signals:
  void counted(jurnal::AwardsWorker::SnapshotPtr snapshot, double seconds);
  void failed(QString text);
  void contactsRead(std::vector<jurnal::AwardContact> contacts);

 private:
  bool countAll(std::uint64_t sequence);
  void publish(double seconds);

  std::unique_ptr<FileDriver> m_driver;
  JurnalStore* m_file = nullptr;  // the driver's log while open
  ConfirmRule m_rule;
  std::atomic<bool> m_stop{false};
  AwardTally m_tally;
  std::uint64_t m_sequence = 0;
  std::int64_t m_version = 0;
};

}  // namespace jurnal

Q_DECLARE_METATYPE(jurnal::AwardsWorker::SnapshotPtr)
Q_DECLARE_METATYPE(std::vector<jurnal::AwardContact>)
