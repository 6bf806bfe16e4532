// The start and end steps every window procedure shares.
#include "platform/procedure.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "core/files/filemanager.h"
#include "core/files/threadfiles.h"
#include "core/settings/globals.h"
#include "platform/dropdowns.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/runtime.h"

namespace jurnal {

Procedure::Procedure(const QString& name, ContextPtr context)
    : m_name(name), m_section(name), m_context(std::move(context)) {}

// A procedure ends through end(); one destroyed while still running (the application is
// quitting) has nothing left to save.
Procedure::~Procedure() = default;

bool Procedure::start() {
  m_started = true;
  ErrorManager::instance().setProcedureName(m_name);
  m_nameSet = true;
  Globals& g = globals();
  m_request = g.request;
  g.request = Request::None;
  g.response = Response::None;

  if (!holdLogFiles() || !openFiles()) {
    releaseLogFiles();
    end(Response::Cancelled);
    return false;
  }
  m_filesOpen = true;

  QWidget* content = createWindow();
  if (!content || m_ended) {
    if (!m_ended) end(Response::Cancelled);
    return false;
  }
  m_content = content;
  keepEscInDropDowns(content);

  QMdiArea* area = Runtime::instance().mdiArea();
  Qt::WindowFlags flags = Qt::WindowTitleHint;
  if (m_closeBox)
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  else
    flags |= Qt::CustomizeWindowHint;
  if (m_resizable && m_closeBox) flags |= Qt::WindowMinMaxButtonsHint;

  if (m_placement == Placement::MdiChild && area) {
    auto* sub = new QMdiSubWindow;
    sub->setWidget(content);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWindowFlags(flags | Qt::SubWindow);
    sub->setWindowTitle(content->windowTitle());
    sub->setFont(content->font());
    area->addSubWindow(sub);
    sub->adjustSize();
    if (!m_resizable)
      sub->setFixedSize(sub->sizeHint());
    else
      sub->setMinimumSize(sub->minimumSizeHint());
    if (m_centered) {
      const QRect r = area->viewport()->rect();
      sub->move(r.center() - QPoint(sub->width() / 2, sub->height() / 2));
    }
    m_frame = sub;
  } else {
    content->setParent(nullptr);
    content->setWindowFlags(Qt::Window | flags);
    content->adjustSize();
    if (!m_resizable) content->setFixedSize(content->sizeHint().expandedTo(content->size()));
    if (m_centered) {
      QWidget* anchor = area ? area->window() : nullptr;
      const QRect r = anchor ? anchor->geometry()
                             : (QGuiApplication::primaryScreen()
                                    ? QGuiApplication::primaryScreen()->availableGeometry()
                                    : QRect(0, 0, 800, 600));
      content->move(r.center() - QPoint(content->width() / 2, content->height() / 2));
    }
    m_frame = content;
  }
  m_frame->installEventFilter(this);
  connect(m_frame, &QObject::destroyed, this, [this] {
    if (!m_ended) end(m_closeResponse);
  });
  fetchWindow(m_section, m_frame, m_resizable);
  if (qobject_cast<QMdiSubWindow*>(m_frame.data()))
    Runtime::instance().makeRoomFor(m_frame->size());
  if (auto* sub = qobject_cast<QMdiSubWindow*>(m_frame.data());
      sub && (sub->x() < 0 || sub->y() < 0)) {
    // A child window wider or taller than the frame's area opens at its left or top edge, so
    // its caption and its first columns show, never above or left of the area.
    sub->move(std::max(0, sub->x()), std::max(0, sub->y()));
  }
  if (!m_frame->isVisible()) m_frame->show();
  m_frame->activateWindow();
  m_frame->raise();
  m_windowOpened = true;
  windowOpened();
  return !m_ended;
}

void Procedure::requestClose() {
  if (m_frame && !m_ended) m_frame->close();
}

void Procedure::finish(Response response) {
  end(response);
}

bool Procedure::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_frame && event->type() == QEvent::KeyPress && !m_ended &&
      handleWindowKey(static_cast<QKeyEvent*>(event)))
    return true;
  if (watched == m_frame && event->type() == QEvent::Close && !m_ended) {
    if (!isEnabledToClose()) {
      event->ignore();
      return true;
    }
    if (!queryClose()) {
      event->ignore();
      return true;
    }
    end(m_closeResponse);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

bool Procedure::handleWindowKey(QKeyEvent* event) {
  // Keys that no control of the window took reach the window here. Enter on a focused
  // button presses it, as Space does (our windows are not dialogs, whose buttons Qt lets
  // Enter press); Esc acts as the window's close box, so a form asks its question first.
  const int key = event->key();
  const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (modifiers != Qt::NoModifier) return false;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (!button || !m_frame->isAncestorOf(button) || !button->isEnabled()) return false;
    button->click();
    return true;
  }
  if (key == Qt::Key_Escape && m_closeBox) {
    requestClose();
    return true;
  }
  return false;
}

bool Procedure::isEnabledToClose() const {
  // A window waiting for a procedure it called cannot be closed until that one ends.
  return !m_frame || m_frame->isEnabled();
}

bool Procedure::holdLogFiles() {
  ThreadFiles& files = context().files();
  if (m_bonus.wanted) {
    m_bonus.held = FileManager::bonus().open(files);
    if (!m_bonus.held) return false;
  }
  if (m_jurnal.wanted) m_jurnal.held = FileManager::jurnal().open(files);
  return m_jurnal.held || !m_jurnal.wanted;
}

void Procedure::releaseBonus() {
  if (m_bonus.held) FileManager::bonus().close(context().files());
  m_bonus.held = false;
}

void Procedure::releaseLogFiles() {
  releaseBonus();
  if (m_jurnal.held) FileManager::jurnal().close(context().files());
  m_jurnal.held = false;
}

void Procedure::end(Response response) {
  if (m_ended) return;
  m_ended = true;
  if (m_windowOpened) aboutToEnd();
  if (m_windowOpened && m_frame) updateWindow(m_section, m_frame, m_resizable);
  if (m_filesOpen) {
    m_filesOpen = false;
    closeFiles();
    releaseLogFiles();
  }
  if (m_nameSet) ErrorManager::instance().restoreProcedureName();
  globals().response = response;
  if (m_frame) {
    m_frame->removeEventFilter(this);
    disconnect(m_frame, nullptr, this, nullptr);
    m_frame->hide();
    m_frame->deleteLater();
  }
  emit finished(response);
  deleteLater();
}

}  // namespace jurnal
