// Shared fixture of the tests of a window that follows the log (awards, statistics): the
// packaged country file, the log writer of LogWriterTest, and the window of type W started on
// a logical thread of its own and closed after each test.
#pragma once

#include <functional>

#include <QPointer>
#include <QString>

#include "core/knowledge/countrybook.h"
#include "platform/procedure.h"
#include "platform/runtime.h"
#include "support/logwritertest.h"

namespace jurnal::test {

template <class W>
class LogWindowTest : public LogWriterTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(sharedCountryBook()->empty()) << "the packaged country file is needed";
    LogWriterTest::SetUp();
  }
  void TearDown() override {
    if (m_window) m_window->finish(Response::Cancelled);
    pumpEvents();
    LogWriterTest::TearDown();
  }

  // Starts the window `name` and waits up to `ms` until `ready` holds for it.
  W* openWindow(const QString& name, const std::function<bool(W*)>& ready, int ms = 3000) {
    m_window = qobject_cast<W*>(Runtime::instance().startOnNewThread(name));
    EXPECT_NE(m_window, nullptr);
    if (m_window) {
      EXPECT_TRUE(waitFor([this, &ready] { return m_window && ready(m_window); }, ms));
    }
    return m_window;
  }

  QPointer<W> m_window;
};

}  // namespace jurnal::test
