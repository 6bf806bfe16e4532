// The three ways of running a procedure.
#include "platform/runtime.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

#include "platform/procedure.h"

namespace jurnal {
namespace {

// Where the keyboard was when a window handed it over to a window it called (or to one run on
// the frame's thread): the window, its focused control and whether it was maximised. Given
// back when that window ends, so that the list the user was in takes keys again at once.
struct ReturnPoint {
  QPointer<QWidget> window;
  QPointer<QWidget> focus;
  bool maximized = false;
};

ReturnPoint rememberFocus(QWidget* window) {
  ReturnPoint point;
  QWidget* focus = QApplication::focusWidget();
  if (!window && focus) {
    // The window in focus: a child window of the frame when the focus is in one.
    window = focus->window();
    for (QWidget* w = focus; w; w = w->parentWidget())
      if (qobject_cast<QMdiSubWindow*>(w)) window = w;
  }
  if (!window) return point;
  point.window = window;
  point.maximized = window->isMaximized();
  if (focus && window->isAncestorOf(focus))
    point.focus = focus;
  else
    point.focus = window->focusWidget();
  return point;
}

// `enable`: the window was disabled while it waited for the one it called.
void giveBackFocus(const ReturnPoint& point, bool enable) {
  QWidget* window = point.window;
  if (!window || !window->isVisible()) return;
  if (enable) window->setEnabled(true);
  // A window still waiting for a window it called keeps waiting; the keyboard is that one's.
  if (!window->isEnabled()) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea()) {
    sub->mdiArea()->setActiveSubWindow(sub);
  } else {
    window->activateWindow();
  }
  if (point.maximized && !window->isMaximized()) window->showMaximized();
  QWidget* focus = point.focus;
  if (focus && focus->isVisible() && focus->isEnabled() && window->isAncestorOf(focus))
    focus->setFocus(Qt::OtherFocusReason);
  else
    window->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void ProcedureRegistry::add(const QString& name, const ProcedureFactory& factory) {
  m_factories.insert(name, factory);
}

Procedure* ProcedureRegistry::create(const QString& name, ContextPtr context) const {
  const auto it = m_factories.find(name);
  return it == m_factories.end() ? nullptr : it.value()(std::move(context));
}

Runtime& Runtime::instance() {
  static Runtime runtime;
  return runtime;
}

ContextPtr Runtime::frameContext() {
  if (!m_frameContext) m_frameContext = std::make_shared<Context>();
  return m_frameContext;
}

Procedure* Runtime::startOnNewThread(const QString& name) {
  if (Context::liveCount() >= Context::kMaxThreads || !m_registry.has(name)) return nullptr;
  Procedure* procedure = m_registry.create(name, std::make_shared<Context>());
  if (!procedure) return nullptr;
  QPointer<Procedure> guard(procedure);
  procedure->start();
  return guard.data();
}

Procedure* Runtime::call(Procedure* caller, const QString& name,
                         std::function<void(Response)> done) {
  Procedure* callee = m_registry.create(name, caller ? caller->contextPtr() : frameContext());
  if (!callee) {
    if (done) done(Response::Cancelled);
    return nullptr;
  }
  return call(caller, callee, std::move(done));
}

Procedure* Runtime::call(Procedure* caller, Procedure* callee, std::function<void(Response)> done) {
  QPointer<Procedure> callerGuard(caller);
  QWidget* callerWindow = caller ? caller->frameWindow() : nullptr;
  const ReturnPoint back = callerWindow ? rememberFocus(callerWindow) : ReturnPoint();
  if (callerWindow) callerWindow->setEnabled(false);
  const bool hadCaller = caller != nullptr;
  QObject::connect(callee, &Procedure::finished, callee,
                   [hadCaller, callerGuard, back, done = std::move(done)](Response response) {
                     giveBackFocus(back, true);
                     if (done && (!hadCaller || callerGuard)) done(response);
                   });
  QPointer<Procedure> guard(callee);
  callee->start();
  return guard.data();
}

Procedure* Runtime::runOnFrameThread(const QString& name, std::function<void(Response)> done) {
  Procedure* procedure = m_registry.create(name, frameContext());
  if (!procedure) {
    if (done) done(Response::Cancelled);
    return nullptr;
  }
  const ReturnPoint back = rememberFocus(nullptr);
  if (m_frameSuspension++ == 0) emit frameSuspendedChanged(true);
  QObject::connect(procedure, &Procedure::finished, this,
                   [this, back, done = std::move(done)](Response response) {
                     if (--m_frameSuspension == 0) emit frameSuspendedChanged(false);
                     giveBackFocus(back, false);
                     if (done) done(response);
                   });
  QPointer<Procedure> guard(procedure);
  procedure->start();
  return guard.data();
}

}  // namespace jurnal
