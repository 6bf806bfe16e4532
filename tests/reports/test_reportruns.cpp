// The four reports run headless over a scratch log: the formats on the page, page breaks and
// the diploma report's running total.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>

#include "core/files/filemanager.h"
#include "core/files/threadfiles.h"
#include "core/settings/globals.h"
#include "core/text/reportformat.h"
#include "platform/report/reportpreview.h"
#include "reports/reportfixture.h"
#include "reports/reportrun.h"
#include "support/testsupport.h"

namespace jurnal {
namespace {

using test::Contact;
using test::d;
using Outcome = ProcessManager::Outcome;

// One contact checks the formats: 9:05 prints as " 9:05", 1296.125 keeps one decimal as "1296.1",
// RSS "59" fills ten characters as "     59.00", and the non-numeric RSR gives 0.00.
TEST(ReportPages, FormatsOnTheFrequencyReport) {
  test::ScratchFolder folder;
  test::addContacts({{.date = d(2004, 3, 1),
                      .band = 1296.125,
                      .radio = "UA3AAA",
                      .uts = timeFromClock(9, 5),
                      .rss = "59",
                      .rsr = "5N"}});
  ThreadFiles files;
  const HeadlessReport r = runReportHeadless(printJurBandKey(), files);
  ASSERT_EQ(r.pages.size(), 1u);
  const QStringList texts = test::pageTexts(r.pages[0]);
  EXPECT_TRUE(texts.contains(QStringLiteral("Отчет по Журналу (сортировка по BAND)")));
  EXPECT_TRUE(texts.contains(QStringLiteral(" 9:05")));
  EXPECT_TRUE(texts.contains(QStringLiteral("1296.1")));
  EXPECT_TRUE(texts.contains(QStringLiteral("     59.00")));
  EXPECT_TRUE(texts.contains(QStringLiteral("      0.00")));  // "5N" is no number
}

TEST(ReportPages, DiplomaTotalRunsOverPages) {
  test::ScratchFolder folder;
  std::vector<Contact> contacts;
  // 31 contacts: 30 dated Jan 1 to Jan 30 at one point each, plus the March contact of five
  // points.
  contacts.reserve(31);
  // 22 two-line details fit on a page: 30 contacts of 1 point and a last one of 5.
  for (int i = 0; i < 30; ++i)
    contacts.push_back({.date = d(2004, 1, 1) + i,
                        .band = 14.0,
                        .radio = "UA3AAA",
                        .diplom = "P-150-C",
                        .bonus = 1,
                        .uts = 1});
  contacts.push_back({.date = d(2004, 3, 1),
                      .band = 14.0,
                      .radio = "UA3AAA",
                      .diplom = "P-150-C",
                      .bonus = 5,
                      .uts = 1});
  test::addContacts(contacts);
  globals().setDiplom("P-150-C");
  ThreadFiles files;
  const HeadlessReport r = runReportHeadless(printJurDiplomKey(), files);
  ASSERT_EQ(r.outcome, Outcome::Completed);
  // 31 details at 22 per page make two pages: 22 on the first and 9 on the second.
  ASSERT_EQ(r.pages.size(), 2u);
  const QStringList first = test::pageTexts(r.pages[0]);
  const QStringList last = test::pageTexts(r.pages[1]);
  EXPECT_TRUE(first.contains(QStringLiteral("Всего очков:")));
  EXPECT_TRUE(first.contains(QStringLiteral("22.00")));  // that page's own running sum
  EXPECT_TRUE(first.contains(QStringLiteral("Страница   1")));
  // The total keeps running across the page break: 22 from page one, plus 8 contacts of one point,
  // plus 5, gives 35.
  EXPECT_TRUE(last.contains(QStringLiteral("35.00")));
  EXPECT_TRUE(last.contains(QStringLiteral("Страница   2")));
  EXPECT_TRUE(last.contains(QStringLiteral("P-150-C")));  // the header repeats on every page
}

// The body runs from y 1000 to 2000 and each detail is 300 high. Details at 1000, 1300 and 1600
// end by 1900, and a fourth would end at 2200, so seven details split 3, 3 and 1.
TEST(ReportPages, BreakWhenTheNextDetailDoesNotFit) {
  ReportLayout layout;
  layout.body = QRect(0, 1000, 1000, 1000);
  layout.detail.area = QRect(0, 0, 1000, 300);
  layout.detail.items = {ReportItem::field(QRect(0, 0, 500, 200), 0)};
  layout.footer.area = QRect(0, 2100, 1000, 200);
  layout.footer.items = {ReportItem::field(QRect(0, 0, 500, 200), 0)};
  ReportEngine engine(layout);
  // The footer callback gets the page number, starting at 1, and its text ends each page's texts.
  engine.setFooterValues([](int page) { return QStringList{QString::number(page)}; });
  for (int i = 0; i < 7; ++i) engine.printDetail({QString::number(i)});
  // Ends the partly filled third page before the count is checked.
  engine.endPage();
  ASSERT_EQ(engine.pageCount(), 3);  // 3 + 3 + 1: a fourth detail would end at 2200
  EXPECT_EQ(test::pageTexts(engine.pages()[0]), (QStringList{"0", "1", "2", "1"}));
  // The second page's first detail starts again at the body's top, 1000.
  EXPECT_EQ(engine.pages()[1].ops().at(0).rect.top(), 1000);
  EXPECT_EQ(test::pageTexts(engine.pages()[2]), (QStringList{"6", "3"}));
}

// The pages as a PDF: the text is there and sits where the layout puts it.
// Every report column holds the widest value its field can take, as the engine draws it: a
// 12-character callsign, 15- and 12-character texts in the widest letters, the longest
// numbers; no value runs into its neighbour. Ordinary values keep the layout's size.
TEST(ReportPages, WidestValueOfEveryFieldStaysInsideItsColumn) {
  // Appends the whole UTF-8 letter n times, so multi-byte Cyrillic letters give n characters
  // rather than n bytes.
  const auto repeat = [](const char* letter, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += letter;
    return text;
  };
  struct Texts {
    std::string radio, qth, name;
  };
  std::vector<Texts> texts;
  // Each record fills every text with one letter: 12 for the callsign, 15 for the place and 20 for
  // the name. The letters mix Cyrillic, Latin and a digit.
  for (const char* letter : {"Ж", "Ш", "Щ", "Ю", "М", "W", "Љ", "0"})
    texts.push_back({repeat(letter, 12), repeat(letter, 15), repeat(letter, 20)});
  std::vector<JurnalRecord> widest;
  widest.reserve(texts.size());
  for (const Texts& t : texts) {
    // Every field at its extreme: bands alternate between 888888.0 and 10368.125 by index parity,
    // with bonus -32768, time 23:59 plus 1, RSS "99999" and RSR "-9999".
    widest.push_back(test::makeContact({.date = d(2088, 12, 28),
                                        .band = widest.size() % 2 ? 888888.0 : 10368.125,
                                        .radio = t.radio,
                                        .qth = t.qth,
                                        .diplom = t.name,
                                        .bonus = -32768,
                                        .operatorName = t.name,
                                        .uts = (23 * 3600 + 59 * 60) * 100 + 1,
                                        .rss = "99999",
                                        .rsr = "-9999"}));
  }
  // An everyday contact, used to check that fitting leaves values that already fit at full size.
  const JurnalRecord ordinary = test::makeContact({.date = d(2004, 3, 1),
                                                   .band = 14.074,
                                                   .radio = "UA3ABC",
                                                   .qth = "Москва",
                                                   .bonus = 5,
                                                   .operatorName = "Иван",
                                                   .uts = 1,
                                                   .rss = "59",
                                                   .rsr = "59"});
  const ReportDefinition reports[] = {printJurIndex(), printJurBandKey(), printJurRadioKey(),
                                      printJurDiplomKey()};
  for (const ReportDefinition& report : reports) {
    SCOPED_TRACE(report.name.toStdString());
    for (const JurnalRecord& rec : widest) {
      // item.value indexes this list; QStringList::value gives an empty string for an index past
      // its end.
      const QStringList values = detailValues(rec);
      struct Drawn {
        QString text;
        QRect column;
        ReportTextPlacement placed;
      };
      std::vector<Drawn> drawn;
      for (const ReportItem& item : report.layout.detail.items) {
        // Only value fields are checked. Labels and other item kinds have fixed text.
        if (item.kind != ReportItem::Kind::Value) continue;
        ReportDrawOp op;
        op.rect = item.rect;
        op.text = values.value(item.value);
        op.font = item.font;
        op.align = item.align;
        // placeText gives the extent and font the engine would draw with, without drawing a page.
        drawn.push_back({op.text, item.rect, ReportEngine::placeText(op)});
      }
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& a = drawn[i];
        SCOPED_TRACE(a.text.toStdString());
        // Half a unit of slack on each edge allows for rounding in the placed extent.
        EXPECT_GE(a.placed.extent.left(), a.column.left() - 0.5);
        EXPECT_LE(a.placed.extent.right(), a.column.left() + a.column.width() + 0.5);
        EXPECT_LE(a.placed.extent.bottom(), a.column.top() + a.column.height() + 0.5);
        // Each pair is tested once, so every two value columns of a record must not overlap.
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
          EXPECT_FALSE(a.placed.extent.intersects(drawn[j].placed.extent))
              << "runs into \"" << drawn[j].text.toStdString() << "\"";
        }
      }
    }
    const QStringList values = detailValues(ordinary);
    for (const ReportItem& item : report.layout.detail.items) {
      if (item.kind != ReportItem::Kind::Value) continue;
      ReportDrawOp op;
      op.rect = item.rect;
      op.text = values.value(item.value);
      op.font = item.font;
      op.align = item.align;
      // An ordinary value must keep the layout font's pixel size, so only values that do not fit
      // get a smaller font.
      EXPECT_EQ(ReportEngine::placeText(op).font.pixelSize(),
                ReportEngine::qfont(item.font).pixelSize())
          << op.text.toStdString() << " is drawn smaller than the layout's size";
    }
  }
}

TEST(ReportPdf, DiplomaReportRendersWhereTheLayoutSays) {
  test::ScratchFolder folder;
  test::addContacts({
      {.date = d(2004, 3, 1),
       .band = 14.074,
       .radio = "UA3AAA",
       .diplom = "R-100-O",
       .bonus = 5,
       .uts = timeFromClock(9, 5)},
      {.date = d(2004, 3, 2),
       .band = 144.8,
       .radio = "UA3BBB",
       .diplom = "R-100-O",
       .bonus = 10,
       .uts = timeFromClock(12, 30)},
      {.date = d(2004, 3, 3),
       .band = 1296.125,
       .radio = "UA3CCC",
       .diplom = "R-100-O",
       .bonus = 3,
       .uts = timeFromClock(23, 0)},
  });
  globals().setDiplom("R-100-O");
  ThreadFiles files;
  const HeadlessReport r = runReportHeadless(printJurDiplomKey(), files);
  ASSERT_EQ(r.pages.size(), 1u);
  const QString pdf = folder.file(QStringLiteral("diplom.pdf"));
  // Renders the page into the scratch folder for pdftotext to read.
  ASSERT_TRUE(ReportEngine::renderToPdf(pdf, r.pages));

  QProcess text;
  // -bbox with "-" writes HTML to stdout, giving every word with its box; pdftotext must be on the
  // PATH.
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  // Waits up to 20 seconds for pdftotext.
  ASSERT_TRUE(text.waitForFinished(20000));
  const QString html = QString::fromUtf8(text.readAllStandardOutput());
  // Words with their boxes in points (1/72 inch).
  auto wordAt = [&html](const QString& word) -> QPointF {
    // Captures the xMin and yMin of the first box whose text is exactly the escaped word. A
    // missing word gives (-1, -1), which the presence loop catches as x below 0.
    const QRegularExpression re(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>") +
                                QRegularExpression::escape(word) + QStringLiteral("</word>"));
    const auto m = re.match(html);
    return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble())
                        : QPointF(-1, -1);
  };
  for (const char* word : {"5.00", "10.00", "3.00", "18.00", "9:05", "14.074", "144.8", "1296.1",
                           "Всего", "очков:", "Диплому"}) {
    EXPECT_GE(wordAt(QString::fromUtf8(word)).x(), 0) << word;
  }
  // The footer label at (510 + 5135, 11115) thousandths of an inch.
  const QPointF label = wordAt(QStringLiteral("Всего"));
  // Thousandths of an inch times 0.072 give points: 5645 gives 406.4 with 3 points of slack, and
  // 11115 gives 800.3 with 6.
  EXPECT_NEAR(label.x(), (510 + 5135) * 0.072, 3);
  EXPECT_NEAR(label.y(), 11115 * 0.072, 6);
  // The first contact's time on line 1 of the first detail: body (500, 990) + (844, 83).
  const QPointF time = wordAt(QStringLiteral("9:05"));
  // The time sits right of the field's left edge, 1344 × 0.072 = 96.8 points, so only a lower
  // bound is checked; its top is near 1073 × 0.072 = 77.3.
  EXPECT_GT(time.x(), (500 + 844) * 0.072);
  EXPECT_NEAR(time.y(), (990 + 83) * 0.072, 6);
}

}  // namespace
}  // namespace jurnal

namespace jurnal {

// A preview of thousands of pages draws only the pages in view, when it opens and when the
// user steps far into it; the values come back from the pages' packed placements.
TEST(ReportPreviewPages, DrawsOnlyThePagesInView) {
  test::ScratchFolder folder;
  ReportLayout layout;
  layout.body = QRect(500, 1000, 7000, 9000);
  // A 9000-high body holds four 2250-high details, so 16000 details fill exactly 4000 pages.
  layout.detail.area = QRect(0, 0, 7000, 2250);
  layout.detail.items = {ReportItem::field(QRect(0, 0, 3000, 200), 0),
                         ReportItem::field(QRect(3000, 0, 3000, 200), 1)};
  ReportEngine engine(layout);
  constexpr int kPages = 4000;
  for (int i = 0; i < kPages * 4; ++i)
    engine.printDetail({QString::number(i), i % 2 ? QString() : QStringLiteral("чётная")});
  engine.endPage();
  ASSERT_EQ(engine.pageCount(), kPages);
  // Odd details have an empty second value, which adds no text, so page two lists 4 to 7 with
  // "чётная" after the even ones only.
  EXPECT_EQ(test::pageTexts(engine.pages()[1]),
            (QStringList{"4", "чётная", "5", "6", "чётная", "7"}));

  ReportPreview preview(engine.takePages(), QStringLiteral("test"));
  preview.resize(700, 900);
  preview.open();
  // grab forces a paint, so pagesDrawn counts what the opening view actually drew.
  preview.grab();
  ReportPageView* view = preview.previewWidget();
  EXPECT_GE(view->pagesDrawn(), 1);
  EXPECT_LE(view->pagesDrawn(), 3) << "pages out of view were drawn";
  QLabel* label = preview.findChild<QLabel*>(QStringLiteral("PAGE"));
  ASSERT_NE(label, nullptr);
  // The PAGE label shows the current page over the total, counting from 1.
  EXPECT_EQ(label->text().trimmed().toStdString(), "1 / 4000");

  // The count is taken before the jump, so the check below covers only the pages drawn for page
  // 2000.
  const int before = view->pagesDrawn();
  // The page number given here is the same one the label shows.
  view->setCurrentPage(2000);
  preview.grab();
  EXPECT_EQ(view->currentPage(), 2000);
  EXPECT_EQ(label->text().trimmed().toStdString(), "2000 / 4000");
  EXPECT_LE(view->pagesDrawn() - before, 3);
  preview.close();
}

}  // namespace jurnal
