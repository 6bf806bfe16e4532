// The progress window: controls placed in dialog units of its font, objectName = label.
#include "platform/progresswindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "platform/dialogunits.h"
#include "platform/progresswindow.window.h"
#include "platform/windowlayout.h"

namespace jurnal {

// Builds its controls from the window's layout table and looks each one up by its name there. A
// click on Cancel is passed on as cancelRequested, so the process manager's cancel slot hears it
// once it is connected.
ProgressWindow::ProgressWindow(const Texts& texts, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("PROGRESSWINDOW"));
  const WindowLayout layout(this, windows::progresswindow::kTable);
  setWindowTitle(texts.caption);
  m_thermometer = layout.get<QProgressBar>("PROGRESS:THERMOMETER");
  m_userString = layout.get<QLabel>("PROGRESS:USERSTRING");
  m_userString->setAlignment(Qt::AlignCenter);
  m_pctText = layout.get<QLabel>("PROGRESS:PCTTEXT");
  m_pctText->setAlignment(Qt::AlignCenter);
  m_cancel = layout.get<QPushButton>("PROGRESS:CANCEL");
  m_cancel->setText(texts.cancel);
  // Keeps the table's x but takes the Cancel button's y from texts.cancelY, converted from dialog
  // units.
  m_cancel->move(m_cancel->x(), layout.units().y(texts.cancelY));
  m_cancel->setDefault(true);
  connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::cancelRequested);

  // The thermometer is the first control; the button takes the keyboard.
  setFocusProxy(m_cancel);
  centre();
}

void ProgressWindow::setCancelText(const QString& text) {
  m_cancel->setText(text);
}

void ProgressWindow::setUserString(const QString& text) {
  m_userString->setText(text);
}

// The thermometer and the text always show the same value: 42 gives a bar at 42 and "42%
// Complete".
void ProgressWindow::setPercent(int percent) {
  m_thermometer->setValue(percent);
  m_pctText->setText(QString::number(percent) + QStringLiteral("% Complete"));
}

// Clears the text rather than writing "0% Complete", so a new run shows no percentage until its
// first record is read.
void ProgressWindow::resetProgress() {
  m_thermometer->setValue(0);
  m_pctText->clear();
}

int ProgressWindow::percent() const {
  return m_thermometer->value();
}

QString ProgressWindow::percentText() const {
  return m_pctText->text();
}

// Centres over the parent's top-level window, or else over the primary screen's free area. It uses
// the current size and does not move the window when neither area is valid.
void ProgressWindow::centre() {
  QRect area;
  if (parentWidget()) {
    area = parentWidget()->window()->geometry();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}

void ProgressWindow::closeQuietly() {
  // close() sends closeEvent before it returns, so the flag only covers this one close; any other
  // close is turned into a cancel request.
  m_closingQuietly = true;
  close();
  m_closingQuietly = false;
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  if (m_closingQuietly) {
    event->accept();
    return;
  }
  // A close from outside (Alt+F4) is a request to cancel; the run closes the window itself.
  event->ignore();
  emit cancelRequested();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
  // Escape cancels as the button would and is not passed on.
  if (event->key() == Qt::Key_Escape) {
    emit cancelRequested();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace jurnal
