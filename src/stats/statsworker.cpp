// Reading and following the log for the statistics window, off the window's thread.
#include "stats/statsworker.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTimer>

#include "core/files/contactchanges.h"
#include "core/sqlite/sqlitekeyedfile.h"

namespace jurnal {

StatsWorker::StatsWorker(QString path, bool immutable, Sink sink)
    : m_path(std::move(path)), m_immutable(immutable), m_sink(std::move(sink)) {}

StatsWorker::~StatsWorker() = default;

void StatsWorker::start() {
  if (m_db.open(m_path.toStdString(), true, false, m_immutable) != SQLITE_OK) {
    m_sink({Kind::Failed, {}, QString::fromStdString(m_db.lastError().text()), 0});
    return;
  }
  sqlite3_busy_timeout(m_db.handle(), SqliteKeyedFile::kBusyTimeoutMs);
  reload(Kind::Loaded);
  m_timer = new QTimer(this);
  m_timer->setInterval(kWatchMs);
  connect(m_timer, &QTimer::timeout, this, &StatsWorker::watch);
  m_timer->start();
}

void StatsWorker::setFilter(const StatsFilter& filter) {
  m_filter = filter;
  QElapsedTimer clock;
  clock.start();
  if (m_db.isOpen()) send(Kind::Filtered, clock.elapsed());
}

void StatsWorker::stop() {
  if (m_timer) m_timer->stop();
  m_db.close();
}

void StatsWorker::reload(Kind kind) {
  QElapsedTimer clock;
  clock.start();
  // The sequence and version are taken first: what changes during the reading is read again.
  m_sequence = ContactChanges::shared().sequence();
  m_version = m_db.queryInt("PRAGMA data_version", 0);
  m_versionMoved = false;
  // One read transaction: the dates and the places come from one state of the log.
  m_db.exec("BEGIN");
  const Result loaded = m_log.load(m_db.handle());
  m_db.exec("COMMIT");
  if (!loaded) {
    m_sink({Kind::Failed, {}, QString::fromStdString(loaded.text()), clock.elapsed()});
    return;
  }
  send(kind, clock.elapsed());
}

void StatsWorker::watch() {
  if (!m_db.isOpen()) return;
  QElapsedTimer clock;
  clock.start();
  std::vector<std::int64_t> ids;
  std::uint64_t now = 0;
  const bool known = ContactChanges::shared().since(m_sequence, ids, now);
  const long long version = m_db.queryInt("PRAGMA data_version", 0);
  if (!known) {
    reload(Kind::Reloaded);
    return;
  }
  if (!ids.empty()) {
    m_sequence = now;
    m_version = version;
    m_versionMoved = false;
    if (const Result r = m_log.refresh(m_db.handle(), ids); !r) {
      reload(Kind::Reloaded);
      return;
    }
    send(Kind::Followed, clock.elapsed());
    return;
  }
  if (version == m_version) return;
  // A commit of this process is noted a moment after others can see it; only a version that
  // moved with no note over two looks is another process's write, read whole.
  if (!m_versionMoved) {
    m_versionMoved = true;
    return;
  }
  reload(Kind::Reloaded);
}

void StatsWorker::send(Kind kind, qint64 workMs) {
  QElapsedTimer clock;
  clock.start();
  Outcome out{kind, m_log.totals(m_filter), {}, 0};
  out.workMs = workMs + clock.elapsed();
  m_sink(out);
}

}  // namespace jurnal
