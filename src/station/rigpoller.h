// The transceiver's poller: lives on a worker thread of its own (the rig library blocks on the
// port) and reads the rig about once a second. It opens the rig when it can, reports each new
// reading, reports a lost link once, and reopens by itself when the rig answers again.
#pragma once

#include <optional>

#include <QObject>
#include <QString>

#include "core/rigreading.h"
#include "core/settings/stationsettings.h"
#include "station/rigconnection.h"

class QTimer;

namespace jurnal {

class RigPoller final : public QObject {
  Q_OBJECT
 public:
  static constexpr int kIntervalMs = 1000;

  explicit RigPoller(RigSettings settings, int intervalMs = kIntervalMs);
  ~RigPoller() override;

  // Starts polling; call it on the poller's own thread (connect it to QThread::started).
  void start();
  // Tunes the rig to `hz` and `mode` (the rig library's name; "" keeps the mode), then reads it
  // at once so the new frequency shows without waiting for the next poll. Call it on the
  // poller's own thread (a queued call).
  void tune(qint64 hz, const QString& mode);

 signals:
  // A reading that differs from the one before, or the first one after the link came back.
  void readingTaken(qint64 hz, const QString& mode);
  // The rig stopped answering (or never did); sent once until a reading succeeds again.
  void linkLost(const QString& why);
  // A tuning the rig did not take (no link, a refused frequency or mode).
  void tuneFailed(const QString& why);

 private:
  void poll();

  RigSettings m_settings;
  int m_intervalMs;
  RigConnection m_rig;
  QTimer* m_timer = nullptr;
  std::optional<RigReading> m_last;
  bool m_lostReported = false;
};

}  // namespace jurnal
