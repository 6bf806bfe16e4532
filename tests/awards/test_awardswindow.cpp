// The awards window: it opens with the log's counts (zeros for an empty log), switches award and
// mode filter, follows contacts added, changed and removed by another window within a second,
// lists a cell's contacts and hands one to the contact form in change mode. One suite for every
// store a test program names (support/journalstores.h): the data folder's log here, a server log
// straight over libpq in the server-link tests.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "awards/awardsmodel.h"
#include "awards/awardsprocedures.h"
#include "awards/awardswindow.h"
#include "core/adif/adifbands.h"
#include "core/files/filemanager.h"
#include "core/files/threadfiles.h"
#include "core/knowledge/countrybook.h"
#include "core/settings/globals.h"
#include "core/text/fixedtext.h"
#include "core/text/win1251.h"
#include "platform/context.h"
#include "platform/procedure.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"
#include "support/journalstores.h"
#include "support/logwindowtest.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

// Stands in for the contact form: notes what it was handed and moves the contact to 40 m.
class FakeForm final : public Procedure {
 public:
  explicit FakeForm(ContextPtr c) : Procedure(name::UpdateJurnal, std::move(c)) {}
  static inline Request g_seenRequest = Request::None;
  static inline std::int64_t g_seenId = 0;
  static inline std::string g_seenCall;

 protected:
  bool openFiles() override { return FileManager::jurnal().open(context().files()); }
  void closeFiles() override { FileManager::jurnal().close(context().files()); }
  QWidget* createWindow() override { return new QWidget; }
  void windowOpened() override {
    ThreadFiles& files = context().files();
    g_seenRequest = request();
    g_seenId = files.jurnalId;
    g_seenCall = cp1251ToUtf8(trimRight(fieldView(files.jurnal.radio)));
    files.jurnal.band = 7.01;
    EXPECT_TRUE(FileManager::jurnal().update(files, files.jurnalId).ok());
    finish(Response::Completed);
  }
};

class AwardsWindowTest : public LogWindowTest<AwardsWindow>,
                         public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    registerOnce([](ProcedureRegistry& registry) {
      registerAwardsProcedures(registry);
      registry.add(name::UpdateJurnal, [](ContextPtr c) { return new FakeForm(std::move(c)); });
    });
    // The store first: the fixture's writer opens the log.
    std::string why;
    const bool store = useJournalStore(GetParam(), why);
    LogWindowTest::SetUp();
    if (!store) GTEST_SKIP() << why;
  }
  void TearDown() override {
    LogWindowTest::TearDown();
    resetJournalStore();
  }
  // Another window adds a contact.
  std::int64_t add(std::string_view call, double mhz, std::string_view qsl = {}) {
    return LogWindowTest::add({.date = 740000, .band = mhz, .radio = call, .qslRes = qsl});
  }
  AwardsWindow* open() {
    return openWindow(name::Awards, [](AwardsWindow* w) { return w->snapshot() != nullptr; });
  }
  // The text of item `key`'s cell in `column` of the matrix shown.
  QString cell(std::string_view key, int column) {
    AwardsModel* m = m_window->model();
    for (int row = 0; row < m->rowCount(); ++row) {
      const int item = m->itemOfRow(row);
      if (item >= 0 && m->keyOf(item) == key) return m->index(row, column).data().toString();
    }
    return QStringLiteral("<no row>");
  }
  static int bandColumn(const char* band) {
    for (int c = AwardsModel::kFirstBandColumn; c < AwardsModel::kAnyBandColumn; ++c)
      if (AwardsModel::bandOfColumn(c) == adifBandIndexOf(band)) return c;
    return -1;
  }
  QString totals(int column) { return m_window->model()->index(0, column).data().toString(); }
};

TEST_P(AwardsWindowTest, AnEmptyLogOpensWithZerosAndEveryItemListed) {
  open();
  EXPECT_EQ(m_window->model()->rowCount(), 1 + 340);  // totals, then every current entity
  EXPECT_EQ(totals(AwardsModel::kAnyBandColumn), "0/0");
  auto* tabs = m_window->window()->findChild<QTabBar*>(QStringLiteral("AWARDS"));
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentIndex(1);  // WAZ: 40 zones, none worked
  EXPECT_EQ(m_window->model()->rowCount(), 1 + 40);
  EXPECT_EQ(totals(AwardsModel::kAnyBandColumn), "0/0");
}

TEST_P(AwardsWindowTest, ShowsTheMatrixAndSwitchesAwardAndModeFilter) {
  add("DL1ABC", 14.074, "#");
  add("JA1XYZ", 7.01);
  open();
  const int m20 = bandColumn("20m"), m40 = bandColumn("40m");
  EXPECT_EQ(cell("DL", m20), "C");
  EXPECT_EQ(cell("DL", m40), "");
  EXPECT_EQ(cell("JA", m40), "W");
  EXPECT_EQ(cell("JA", AwardsModel::kAnyBandColumn), "W");
  EXPECT_EQ(totals(AwardsModel::kAnyBandColumn), "2/1");
  EXPECT_EQ(totals(m20), "1/1");

  auto* tabs = m_window->window()->findChild<QTabBar*>(QStringLiteral("AWARDS"));
  tabs->setCurrentIndex(2);  // WAC: Europe confirmed, Asia worked
  EXPECT_EQ(cell("EU", m20), "C");
  EXPECT_EQ(cell("AS", AwardsModel::kAnyBandColumn), "W");
  // The log's own contacts have no mode: under the CW filter nothing counts.
  auto* mode = m_window->window()->findChild<QComboBox*>(QStringLiteral("MODE"));
  mode->setCurrentIndex(static_cast<int>(ModeFilter::Cw));
  EXPECT_EQ(cell("EU", m20), "");
  EXPECT_EQ(totals(AwardsModel::kAnyBandColumn), "0/0");

  // Sorted by bands worked, most first: the worked continents lead, the totals row stays on top.
  mode->setCurrentIndex(static_cast<int>(ModeFilter::All));
  m_window->model()->sort(AwardsModel::kWorkedColumn, Qt::DescendingOrder);
  EXPECT_EQ(m_window->model()->itemOfRow(0), -1);
  EXPECT_EQ(m_window->model()->index(1, AwardsModel::kWorkedColumn).data().toInt(), 1);
  EXPECT_EQ(m_window->model()->index(3, AwardsModel::kWorkedColumn).data().toInt(), 0);
}

TEST_P(AwardsWindowTest, FollowsContactsAddedChangedAndRemovedElsewhereWithinASecond) {
  open();
  const int m20 = bandColumn("20m");
  const std::int64_t id = add("F5ABC", 14.2);
  EXPECT_TRUE(waitFor([&] { return cell("F", m20) == "W"; }, 1000));
  // Another window marks the card received.
  ThreadFiles& files = m_writer->files();
  files.jurnal = makeContact({.date = 740000, .band = 14.2, .radio = "F5ABC", .qslRes = "#"});
  ASSERT_TRUE(FileManager::jurnal().update(files, id).ok());
  EXPECT_TRUE(waitFor([&] { return cell("F", m20) == "C"; }, 1000));
  ASSERT_TRUE(FileManager::jurnal().remove(files, id).ok());
  EXPECT_TRUE(waitFor([&] { return cell("F", m20).isEmpty(); }, 1000));
  EXPECT_EQ(totals(AwardsModel::kAnyBandColumn), "0/0");
}

TEST_P(AwardsWindowTest, EnterListsTheCellsContactsAndEnterThereChangesTheContact) {
  add("DL1ABC", 14.074);
  const std::int64_t dl = add("DL2XYZ", 14.2, "#");
  add("DL3QQQ", 7.01);
  open();
  auto* matrix = m_window->window()->findChild<QTableView*>(QStringLiteral("MATRIX"));
  AwardsModel* m = m_window->model();
  int row = -1;
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->itemOfRow(r) >= 0 && m->keyOf(m->itemOfRow(r)) == "DL") row = r;
  ASSERT_GE(row, 0);
  matrix->setFocus();
  matrix->setCurrentIndex(m->index(row, bandColumn("20m")));
  QTest::keyClick(matrix, Qt::Key_Return);
  QTableWidget* list = m_window->contactList();
  ASSERT_TRUE(waitFor([&] { return list->rowCount() == 2; }));
  EXPECT_EQ(list->item(0, 2)->text(), "DL1ABC");
  EXPECT_EQ(list->item(1, 2)->text(), "DL2XYZ");
  EXPECT_EQ(list->item(1, 3)->text(), "20m");
  EXPECT_EQ(list->item(1, 5)->text(), "карточка");

  list->setFocus();
  list->setCurrentCell(1, 0);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(FakeForm::g_seenRequest, Request::Change);
  EXPECT_EQ(FakeForm::g_seenId, dl);
  EXPECT_EQ(FakeForm::g_seenCall, "DL2XYZ");
  // The form moved it to 40 m: the window and the cell's list follow.
  EXPECT_TRUE(waitFor([&] { return cell("DL", bandColumn("40m")) == "C"; }, 1000));
  EXPECT_TRUE(waitFor([&] { return list->rowCount() == 1; }, 1000));
  EXPECT_EQ(cell("DL", bandColumn("20m")), "W");
}

INSTANTIATE_TEST_SUITE_P(Stores, AwardsWindowTest, ::testing::ValuesIn(journalStores()),
                         [](const auto& info) { return info.param; });

}  // namespace
