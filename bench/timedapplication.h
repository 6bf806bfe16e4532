// The application of the benchmarks that watch the window thread: times every event it
// delivers, one by one (an event delivered while another is handled counts with that one), by
// the wall clock (preemption on a loaded machine included) and by the window thread's own
// processor time; all events, or only those to one receiver.
#pragma once

#include <time.h>

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>

namespace benchloop {

class TimedApplication final : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (m_inEvent || !m_on || (m_only && receiver != m_only))
      return QApplication::notify(receiver, event);
    m_inEvent = true;
    QElapsedTimer t;
    t.start();
    const qint64 cpu0 = threadCpuNs();
    const bool done = QApplication::notify(receiver, event);
    const qint64 ns = t.nsecsElapsed();
    m_worstNs = std::max(m_worstNs, ns);
    m_worstCpuNs = std::max(m_worstCpuNs, threadCpuNs() - cpu0);
    m_totalNs += ns;
    ++m_events;
    m_inEvent = false;
    return done;
  }
  // Starts timing anew: every event, or only those delivered to `only`.
  void start(const QObject* only = nullptr) {
    m_worstNs = m_worstCpuNs = m_totalNs = m_events = 0;
    m_only = only;
    m_on = true;
  }
  void stop() { m_on = false; }
  double worstMs() const { return static_cast<double>(m_worstNs) / 1e6; }
  double worstCpuMs() const { return static_cast<double>(m_worstCpuNs) / 1e6; }
  double meanMs() const {
    return m_events ? static_cast<double>(m_totalNs) / 1e6 / static_cast<double>(m_events) : 0.0;
  }
  long long events() const { return m_events; }

 private:
  static qint64 threadCpuNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<qint64>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
  }
  const QObject* m_only = nullptr;
  bool m_inEvent = false;
  bool m_on = false;
  qint64 m_worstNs = 0, m_worstCpuNs = 0, m_totalNs = 0;
  long long m_events = 0;
};

}  // namespace benchloop
