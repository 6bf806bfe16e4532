// The statistics window's worker: on a thread of its own with a read-only connection of its
// own to JURNAL.db, it reads the log once into a StatsLog, makes the totals of the window's
// period, and then follows the log: four times a second it asks which contacts the log book's
// connections changed (ContactChanges) and reads only those again; a change by another process
// (seen by PRAGMA data_version alone) or one too large to note is read whole. Every result goes
// to `ready`, called on the worker's thread (the window queues it onto its own):
//   auto* worker = new StatsWorker(path, immutable, [](StatsTotals t, StatsWorker::Kind k){...});
//   worker->moveToThread(thread); ... QMetaObject::invokeMethod(worker, &StatsWorker::start);
#pragma once

#include <cstdint>
#include <functional>

#include <QObject>
#include <QString>

#include "core/sqlite/sqlitedb.h"
#include "core/stats/statslog.h"

class QTimer;

namespace jurnal {

class StatsWorker final : public QObject {
  Q_OBJECT
 public:
  // How the totals came about: the first reading, a new period, contacts followed, the log read
  // again; or a failure (the text in `error`).
  enum class Kind { Loaded, Filtered, Followed, Reloaded, Failed };
  Q_ENUM(Kind)
  struct Outcome {
    Kind kind = Kind::Loaded;
    StatsTotals totals;
    QString error;
    qint64 workMs = 0;  // the worker's time for this result
  };
  using Sink = std::function<void(const Outcome&)>;

  // How often the worker looks for changed contacts (ms).
  static constexpr int kWatchMs = 250;

  StatsWorker(QString path, bool immutable, Sink sink);
  ~StatsWorker() override;

  // On the worker's thread: opens the log, reads it, starts the watch.
  void start();
  // On the worker's thread: the totals of another period or rule.
  void setFilter(const StatsFilter& filter);
  // On the worker's thread: stops the watch and closes the connection.
  void stop();

 private:
  void watch();
  void reload(Kind kind);
  void send(Kind kind, qint64 workMs);

  QString m_path;
  bool m_immutable;
  Sink m_sink;
  SqliteDb m_db;
  StatsLog m_log;
  StatsFilter m_filter;
  QTimer* m_timer = nullptr;
  std::uint64_t m_sequence = 0;
  long long m_version = 0;
  bool m_versionMoved = false;  // the version moved with no note: reread at the next look
};

}  // namespace jurnal
