// Every value of a list is readable at the window's designed size: the journal, the lookup
// and the diploma list show the longest values their fields hold without "…" and without a
// sideways scroll bar.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

#include "browse/browsejurnal.h"
#include "browse/lookcontact.h"
#include "browsetestsupport.h"
#include "core/daytime.h"
#include "core/text/win1251.h"
#include "platform/browse/browsemodel.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

// Long values of real logs, at their fields' full widths (callsign 12, location 15, operator
// and diploma 20), in capitals and mixed case.
const Contact kLongest[] = {
    {.date = dateFromCalendar(2028, 12, 28),
     .band = 10368.0,
     .radio = "4K0/IK2WWW/P",
     .qth = "ПЕТРОПАВЛОВСК-К",
     .diplom = "Р-150-С МИРОВОЙ ДХ",
     .bonus = -32768,
     .remarks = "Пометка",
     .qslRes = "#",
     .qlsSend = "#",
     .operatorName = "КОНСТАНТИН ПЕТРОВИЧ"},
    {.date = dateFromCalendar(2004, 3, 5),
     .band = 1296.2,
     .radio = "UA6MKQ",
     .qth = "Санкт-Петербург",
     .diplom = "W-100-U Р-15-Р Р-6-К",
     .bonus = 12345,
     .operatorName = "Александр Михайлович"},
    {.date = dateFromCalendar(2004, 3, 6),
     .band = 14.025,
     .radio = "UA6MKQ",
     .qth = "САНКТ-ПЕТЕРБУРГ",
     .diplom = "ВСЕ ОБЛАСТИ РОССИИ-3",
     .bonus = 99,
     .operatorName = "Ярослав"},
    {.date = dateFromCalendar(2004, 3, 7),
     .band = 7.0,
     .radio = "RA3TT",
     .qth = "НИЖНИЙ НОВГОРОД",
     .operatorName = "Ярослав"},
};

// The widest letters of common fonts, Cyrillic and Latin, filling every text field to its full
// length: a column must hold them as well as a real value.
const char* const kWideLetters[] = {"Ж", "Ш", "Щ", "Ю", "М", "W", "Љ"};

// One wide letter repeated to the full length of each text field.
struct WideFields {
  explicit WideFields(std::string_view letter)
      : callsign(repeat(letter, 12)),
        location(repeat(letter, 15)),
        name(repeat(letter, 20)),
        report(repeat(letter, 5)) {}
  Contact contact(int day) const {
    return {.date = dateFromCalendar(2010, 1, day),
            .band = 14.025,
            .radio = callsign,
            .qth = location,
            .diplom = name,
            .bonus = 1,
            .operatorName = name,
            .rss = report,
            .rsr = report};
  }
  static std::string repeat(std::string_view letter, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += letter;
    return text;
  }
  std::string callsign, location, name, report;
};

class ListWidthsTest : public BrowseFixture {
 protected:
  // Every cell's text fits its column (with the column's indent and the cell's margins) and
  // the columns fit the list.
  static void expectEveryValueWhole(QTableView* list, const char* window) {
    SCOPED_TRACE(window);
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* model = list->model();
    ASSERT_GT(model->rowCount(), 0);
    const QFontMetrics metrics(list->font());
    const double pixelsPerUnit =
        metrics.averageCharWidth() / 4.0 + 0.5;  // generous: one unit of any font here
    int total = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
      total += list->columnWidth(c);
      for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, c);
        const QString text = index.data().toString();
        const int indent =
            static_cast<int>(index.data(BrowseModel::IndentRole).toInt() * pixelsPerUnit);
        EXPECT_LE(metrics.horizontalAdvance(text) + indent + 2, list->columnWidth(c))
            << "column " << model->headerData(c, Qt::Horizontal).toString().toStdString()
            << " cuts \"" << text.toStdString() << "\"";
      }
    }
    EXPECT_LE(total, list->viewport()->width()) << "the columns run past the list's right edge";
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "the list scrolls sideways";
  }
};

}  // namespace

TEST_F(ListWidthsTest, JournalLookupAndDiplomaListShowTheLongestValuesWhole) {
  for (const Contact& c : kLongest) add(c);
  std::vector<WideFields> wide;
  for (const char* letter : kWideLetters) wide.emplace_back(letter);
  for (std::size_t i = 0; i < wide.size(); ++i) add(wide[i].contact(static_cast<int>(i) + 1));
  auto* journal = start<BrowseJurnal>(QStringLiteral("BrowseJurnal"));
  ASSERT_NE(journal, nullptr);
  pumpEvents();
  expectEveryValueWhole(listOf(journal), "journal");

  // The lookup of a callsign worked twice, and of each callsign of wide letters, on a thread
  // of its own.
  std::vector<std::string> callsigns = {"UA6MKQ"};
  for (const WideFields& w : wide) callsigns.push_back(w.callsign);
  for (const std::string& callsign : callsigns) {
    globals().radioLook.set(utf8ToCp1251(callsign));
    auto* look = new LookContact(std::make_shared<Context>());
    QPointer<Procedure> lookGuard(look);
    Runtime::instance().call(nullptr, look);
    pumpEvents();
    ASSERT_FALSE(lookGuard.isNull());
    expectEveryValueWhole(listOf(look), ("lookup of " + callsign).c_str());
    look->requestClose();
    pumpEvents();
  }

  // The diploma list after F5.
  journal->showDiplomas();
  pumpEvents();
  QTableView* totals = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowTitle() == QStringLiteral("Диплом"))
      totals = top->findChild<QTableView*>(QStringLiteral("BROWSE:1"));
  expectEveryValueWhole(totals, "diploma list");
}
