// The awards window's counting worker.
#include "awards/awardsworker.h"

#include <chrono>

#include "core/files/contactchanges.h"
#include "core/files/filedriver.h"
#include "core/files/jurnalstore.h"
#include "core/systemfailure.h"

namespace jurnal {
namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change to the system time cannot distort the seconds a snapshot
// reports for its count.
double secondsSince(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace

// The two types are registered so that the counted and contactsRead signals can be queued from the
// worker's thread to the window's thread.
AwardsWorker::AwardsWorker(std::unique_ptr<FileDriver> log, ConfirmRule rule)
    : m_driver(std::move(log)), m_rule(rule), m_tally(rule) {
  qRegisterMetaType<SnapshotPtr>();
  qRegisterMetaType<std::vector<AwardContact>>();
}

AwardsWorker::~AwardsWorker() = default;

void AwardsWorker::start(std::uint64_t sequence) {
  const auto t0 = Clock::now();
  // Only a JurnalStore can be counted. For any other driver m_file stays null, so follow() then
  // does nothing and readContacts() sends an empty list.
  auto* log = dynamic_cast<JurnalStore*>(m_driver.get());
  if (!log) {
    emit failed(QString::fromStdString(Result(MessageCode::StoreNotOpen).text()));
    return;
  }
  if (m_driver->open(OpenMode::ReadOnly) != OpenOutcome::Ok) {
    emit failed(QString::fromStdString(m_driver->lastError().text()));
    return;
  }
  m_file = log;
  // A count that failed or was stopped sends no snapshot.
  if (countAll(sequence)) publish(secondsSince(t0));
}

bool AwardsWorker::countAll(std::uint64_t sequence) {
  // Changes published after `sequence` are read again afterwards, whether the count saw them or
  // not.
  m_sequence = sequence;
  // The version is taken before the pass, so a write made during the pass moves it, and the next
  // follow() notices the change.
  m_version = m_file->dataVersion();
  const Result r = m_tally.load(*m_file, &m_stop);
  if (!r) {
    emit failed(QString::fromStdString(systemMessage(r)));
    return false;
  }
  return !m_stop;
}

void AwardsWorker::follow() {
  if (!m_file || m_stop) return;
  const auto t0 = Clock::now();
  std::vector<std::int64_t> ids;
  std::uint64_t now = 0;
  // When the feed no longer knows m_sequence, `known` is false and everything is counted again
  // from `now`.
  const bool known = ContactChanges::shared().since(m_sequence, ids, now);
  const std::int64_t version = m_file->dataVersion();
  // Another process wrote (the version moved with nothing published here): counted again.
  const bool foreign = version != m_version && ids.empty();
  if (!known || foreign) {
    if (countAll(now)) publish(secondsSince(t0));
    return;
  }
  // The version is adopted only on the incremental path. A full recount sets it in countAll().
  m_version = version;
  // Nothing named and nothing foreign means no new snapshot is sent.
  if (ids.empty()) return;
  m_sequence = now;
  // If the incremental update fails, a full recount from `now` stands in for it.
  if (const Result r = m_tally.update(*m_file, ids); !r) {
    if (countAll(now)) publish(secondsSince(t0));
    return;
  }
  publish(secondsSince(t0));
}

void AwardsWorker::publish(double seconds) {
  // A fresh snapshot is built each time, so one already handed to the window is never changed.
  auto s = std::make_shared<AwardsSnapshot>();
  s->contacts = m_tally.contactsCounted();
  for (const Award a : kAllAwards) {
    const auto ai = static_cast<std::size_t>(a);
    for (int f = 0; f < kModeFilterCount; ++f)
      s->matrices[ai][static_cast<std::size_t>(f)] = m_tally.matrix(a, static_cast<ModeFilter>(f));
    const int items = m_tally.itemCount(a);
    s->keys[ai].reserve(static_cast<std::size_t>(items));
    for (int i = 0; i < items; ++i) s->keys[ai].push_back(m_tally.itemKey(a, i));
  }
  for (int f = 0; f < kModeFilterCount; ++f)
    s->challenge[static_cast<std::size_t>(f)] = m_tally.challenge(static_cast<ModeFilter>(f));
  emit counted(std::move(s), seconds);
}

void AwardsWorker::readContacts(Award award, int item, const std::string& prefix, int band,
                                ModeFilter filter) {
  std::vector<AwardContact> contacts;
  if (m_file) {
    if (const Result r = awardContacts(*m_file, award, item, prefix, band, filter, contacts); !r)
      emit failed(QString::fromStdString(systemMessage(r)));
  }
  // The list is sent even on failure or with no open log, possibly empty, so the window always
  // gets an answer.
  emit contactsRead(std::move(contacts));
}

}  // namespace jurnal
