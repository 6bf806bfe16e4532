// Helpers of the browsing tests: a scratch folder with a writer on a logical thread of its
// own (another window, as far as the browse can tell), contacts built from UTF-8 texts, and
// the procedures started by name.
#pragma once

#include <memory>
#include <string_view>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

#include "browse/browseprocedures.h"
#include "core/files/filemanager.h"
#include "core/files/threadfiles.h"
#include "core/records.h"
#include "core/settings/globals.h"
#include "core/text/win1251.h"
#include "platform/browse/browsemanager.h"
#include "platform/context.h"
#include "platform/runtime.h"
#include "support/logwritertest.h"

namespace jurnal::test {

inline std::string utf8(std::string_view cp1251) {
  return cp1251ToUtf8(trimRight(cp1251));
}

// Types text into a widget key by key (QTest::keyClicks knows only ASCII).
inline void typeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    const int key = c.isLetterOrNumber() && c.unicode() < 128 ? int{c.toUpper().unicode()}
                                                              : int{Qt::Key_unknown};
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

class BrowseFixture : public LogWriterTest {
 protected:
  void SetUp() override {
    registerOnce(registerBrowseProcedures);
    LogWriterTest::SetUp();
  }
  void TearDown() override {
    // Windows called from the started ones close first, as a user would close them.
    for (int pass = 0; pass < 4; ++pass) {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isEnabled())
          if (auto* close = top->findChild<QAbstractButton*>(QStringLiteral("CLOSE")))
            close->click();
      pumpEvents();
    }
    for (auto& p : m_started)
      if (p) p->finish(Response::Cancelled);
    pumpEvents();
    LogWriterTest::TearDown();
  }

  template <class P>
  P* start(const QString& name) {
    Procedure* p = Runtime::instance().startOnNewThread(name);
    m_started.push_back(p);
    return qobject_cast<P*>(p);
  }

  // The list's column texts of every row on the page.
  static std::vector<QString> column(BrowseManager* browse, int col) {
    std::vector<QString> out;
    for (const BrowseRow& row : browse->model()->rows())
      out.push_back(row.values.value(col).trimmed());
    return out;
  }

  static QTableView* listOf(Procedure* p) {
    return p->window()->findChild<QTableView*>(QStringLiteral("BROWSE:1"));
  }

  std::vector<QPointer<Procedure>> m_started;
};

}  // namespace jurnal::test
