// What the benchmarks that watch the window thread share: running the event loop for a while or
// until something holds, and the meter of its longest stall.
#pragma once

#include <algorithm>
#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace benchloop {

// Runs the event loop for `ms`, or until `done` holds; whether it holds.
inline bool spin(int ms, const std::function<bool()>& done = {}) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    if (done && done()) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return done && done();
}

// Milliseconds since `t` started.
inline double elapsedMs(const QElapsedTimer& t) {
  return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The event loop's longest stall: ticks of a precise 2 ms timer, the worst gap beyond 2 ms,
// from start() to worstMs().
class StallMeter {
 public:
  StallMeter() {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(2);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      const qint64 now = m_clock.nsecsElapsed();
      if (m_last >= 0) m_worst = std::max(m_worst, now - m_last - 2'000'000);
      m_last = now;
    });
  }
  void start() {
    m_clock.start();
    m_last = -1;
    m_worst = 0;
    m_timer.start();
  }
  // Stops the meter.
  double worstMs() {
    m_timer.stop();
    return static_cast<double>(m_worst) / 1e6;
  }

 private:
  QTimer m_timer;
  QElapsedTimer m_clock;
  qint64 m_last = -1;
  qint64 m_worst = 0;
};

}  // namespace benchloop
