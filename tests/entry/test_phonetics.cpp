// The phonetic alphabet window: its 28 lines byte for byte, and that it opens to view and
// leaves nothing behind but its window section.
#include <QDir>
#include <QLabel>

#include "entry/entrytestsupport.h"
#include "platform/procedure.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {
class PhoneticsTest : public EntryTest {};
}  // namespace

TEST_F(PhoneticsTest, ShowsTheTwentyEightLinesAndEndsCancelled) {
  QPointer<Procedure> window = Runtime::instance().startOnNewThread(QStringLiteral("phonetics"));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->request(), Request::View);
  EXPECT_EQ(globals().request, Request::None);
  EXPECT_EQ(window->window()->windowTitle(), "PHONETICS");
  // Title and heading, then one line a letter from A to Z in order (O written as the digit zero),
  // each with its three words; every line shows whole, inside the window, below the one before.
  QString letters;
  int bottom = -1;
  for (int i = 0; i < 28; ++i) {
    SCOPED_TRACE(i + 1);
    auto* line = window->window()->findChild<QLabel*>(QStringLiteral("STRING%1").arg(i + 1));
    ASSERT_NE(line, nullptr);
    const QString text = line->text();
    if (i == 0) {
      EXPECT_EQ(text, "LIST OF PHONETICS");
    }
    if (i == 1) {
      EXPECT_EQ(text.simplified(), "ENGLISH GERMAN FRENCH");
    }
    if (i >= 2) {
      letters += text.at(0);
      EXPECT_EQ(text.simplified().split(QLatin1Char(' ')).size(), 4) << text.toStdString();
    }
    EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    EXPECT_TRUE(window->window()->rect().contains(line->geometry()));
    EXPECT_GE(line->y(), bottom);
    bottom = line->y() + 1;
    EXPECT_EQ(line->font().bold(), i >= 26);
  }
  EXPECT_EQ(letters, "ABCDEFGHIJKLMN0PQRSTUVWXYZ");
  window->requestClose();
  test::pumpEvents();
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(globals().response, Response::Cancelled);
  const QStringList left = QDir(m_folder.path()).entryList(QDir::Files);
  EXPECT_EQ(left, QStringList{QStringLiteral("config.ini")});
  EXPECT_TRUE(m_folder.read(QStringLiteral("config.ini")).contains("[phonetics]"));
}
