// HandlerFilter: an event filter that hands every event it sees to a function, for a class that
// watches other objects' events without being a QObject of its own (or while its own filter
// watches something else). The function's answer is the filter's: true takes the event.
#pragma once

#include <functional>
#include <utility>

#include <QObject>

namespace jurnal {

class HandlerFilter final : public QObject {
 public:
  using Handler = std::function<bool(QObject*, QEvent*)>;

  // Owned by `parent`; install it with installEventFilter() on what it is to watch.
  HandlerFilter(QObject* parent, Handler handler)
      : QObject(parent), m_handler(std::move(handler)) {}
  bool eventFilter(QObject* watched, QEvent* event) override { return m_handler(watched, event); }

 private:
  Handler m_handler;
};

}  // namespace jurnal
