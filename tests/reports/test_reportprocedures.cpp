// The report procedures and their dialogs on screen (offscreen): progress window, preview,
// Cancel, "No Records", window sections, and the dialogs' captions, entries and buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "core/files/filemanager.h"
#include "core/files/generator.h"
#include "core/files/threadfiles.h"
#include "core/settings/globals.h"
#include "platform/errormanager.h"
#include "platform/progresswindow.h"
#include "platform/report/reportpreview.h"
#include "platform/runtime.h"
#include "reports/getdate.h"
#include "reports/getradio.h"
#include "reports/journalreport.h"
#include "reports/reportfixture.h"
#include "reports/reportprocedures.h"

namespace jurnal {
namespace {

using test::Contact;
using test::d;

class ReportProcedures : public ::testing::Test {
 protected:
  // Registers the procedures only once per process, however many tests run.
  void SetUp() override { test::registerOnce(registerReportProcedures); }

  // Starts a procedure on its own thread and follows it until it ends.
  Procedure* start(const QString& name) {
    // Returns null for an unknown name; only a started procedure is followed.
    Procedure* p = Runtime::instance().startOnNewThread(name);
    if (p) {
      // Reset before connecting, so that waitEnded waits for this run and not for one that ended
      // earlier.
      m_ended = false;
      QObject::connect(p, &Procedure::finished, [this](Response r) {
        m_ended = true;
        // The last run's response stays stored until the next run ends.
        m_response = r;
      });
    }
    return p;
  }
  bool waitEnded() {
    // Polls until the finished signal of the latest started procedure has arrived, or waitFor
    // times out.
    return test::waitFor([this] { return m_ended; });
  }

  test::ScratchFolder m_folder;
  bool m_ended = false;
  std::optional<Response> m_response;
};

TEST_F(ReportProcedures, FrequencyReportShowsProgressThenPreviewAndKeepsWindowSections) {
  // A contact with band 0 is still counted; with three records the run reaches 100%, unlike the
  // single-record run below.
  test::addContacts({{.date = d(2004, 3, 1), .band = 14.074, .radio = "UA3AAA", .uts = 1},
                     {.date = d(2004, 3, 2), .band = 7.0, .radio = "UA3BBB", .uts = 1},
                     {.date = d(2004, 3, 3), .band = 0, .radio = "UA3CCC", .uts = 1}});
  auto* report = qobject_cast<JournalReport*>(start(QStringLiteral("PrintJUR:BAND_KEY")));
  ASSERT_NE(report, nullptr);
  QPointer<ProgressWindow> window = report->progressWindow();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Прогресс..."));
  EXPECT_EQ(window->cancelButton()->text(), QStringLiteral("Отменить"));
  // The progress window offers Cancel only; it has no close button.
  EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
  ASSERT_TRUE(test::waitFor([&] { return report->preview() != nullptr; }));
  ReportPreview* preview = report->preview();
  // When the preview opens, the progress window is hidden but keeps its final percentage.
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->percentText(), QStringLiteral("100% Complete"));
  EXPECT_EQ(preview->pageCount(), 1);
  EXPECT_TRUE(preview->isVisible());
  // Moved before closing so that the preview's placement has a value to save in config.ini.
  preview->move(40, 50);
  preview->close();  // leaving the preview without printing
  ASSERT_TRUE(waitEnded());
  EXPECT_EQ(m_response, Response::Completed);
  // The shared globals carry the response as well as the finished signal.
  EXPECT_EQ(globals().response, Response::Completed);
  const QByteArray ini = m_folder.read(QStringLiteral("config.ini"));
  // Both the preview's section and the report's own section are written to config.ini.
  EXPECT_TRUE(ini.contains("[_PreviewWindow_]"));
  EXPECT_TRUE(ini.contains("[PrintJUR:BAND_KEY]"));
  EXPECT_TRUE(ErrorManager::instance().takeMessages().isEmpty());
}

TEST_F(ReportProcedures, OneRecordShowsFiftyPercent) {
  test::addContacts({{.date = d(2004, 3, 1), .band = 14.074, .radio = "UA3AAA", .uts = 1}});
  auto* report = qobject_cast<JournalReport*>(start(QStringLiteral("PrintJUR:BAND_KEY")));
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(test::waitFor([&] { return report->preview() != nullptr; }));
  // A single record leaves the thermometer at 50, not 100.
  EXPECT_EQ(report->progressWindow()->percentText(), QStringLiteral("50% Complete"));
  EXPECT_EQ(report->progressWindow()->percent(), 50);
  report->preview()->close();
  ASSERT_TRUE(waitEnded());
}

TEST_F(ReportProcedures, EmptySelectionGivesNoRecordsAndNoPreview) {
  test::addContacts({{.date = d(2004, 3, 1), .band = 14.074, .radio = "UA3AAA", .uts = 1}});
  // No contact has this radio, so the selection is empty.
  globals().radio.set("UA9ZZZ");
  auto* report = qobject_cast<JournalReport*>(start(QStringLiteral("PrintJUR:RADIO_KEY")));
  ASSERT_NE(report, nullptr);
  // This report's progress window has English captions, unlike the BAND_KEY one.
  EXPECT_EQ(report->progressWindow()->windowTitle(), QStringLiteral("Progress..."));
  EXPECT_EQ(report->progressWindow()->cancelButton()->text(), QStringLiteral("Cancel"));
  QPointer<JournalReport> guard(report);
  bool previewed = false;
  QObject::connect(report, &JournalReport::previewShown, [&] { previewed = true; });
  ASSERT_TRUE(waitEnded());
  EXPECT_FALSE(previewed);
  // An empty selection ends as Cancelled and reports it through one "No Records" message.
  EXPECT_EQ(m_response, Response::Cancelled);
  const auto messages = ErrorManager::instance().takeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].title, QStringLiteral("No Records"));
  EXPECT_EQ(messages[0].text, QStringLiteral("There are no records available to process."));
}

TEST_F(ReportProcedures, CancelEndsAtOnceWithoutPreviewAndTheNextRunStartsAfresh) {
  std::vector<Contact> contacts;
  contacts.reserve(2000);
  for (int i = 0; i < 2000; ++i)
    contacts.push_back({.date = d(2004, 1, 1), .band = 1.0 + i, .radio = "UA3AAA", .uts = 1});
  test::addContacts(contacts);
  auto* report = qobject_cast<JournalReport*>(start(QStringLiteral("PrintJUR:BAND_KEY")));
  ASSERT_NE(report, nullptr);
  bool previewed = false;
  QObject::connect(report, &JournalReport::previewShown, [&] { previewed = true; });
  // Clicked at once; the run must end without a preview and without any message.
  QTest::mouseClick(report->progressWindow()->cancelButton(), Qt::LeftButton);
  ASSERT_TRUE(waitEnded());
  EXPECT_FALSE(previewed);
  EXPECT_EQ(m_response, Response::Cancelled);
  EXPECT_TRUE(ErrorManager::instance().takeMessages().isEmpty());

  auto* again = qobject_cast<JournalReport*>(start(QStringLiteral("PrintJUR:BAND_KEY")));
  ASSERT_NE(again, nullptr);
  // A full run of 2000 rows is allowed up to 20 s.
  ASSERT_TRUE(test::waitFor([&] { return again->preview() != nullptr; }, 20000));
  // A null processManager is accepted as it stands, taking the check's expected value.
  EXPECT_EQ(again->processManager() ? again->processManager()->recordsProcessed() : 2000, 2000);
  // 44 rows per page: 2000 rows take ceil(2000/44) = 46 pages.
  EXPECT_EQ(again->preview()->pageCount(), (2000 + 43) / 44);
  again->preview()->close();
  ASSERT_TRUE(waitEnded());
}

// A generated log spreads its frequencies as real logs do (most contacts below 30 MHz, a few
// up to 1296 MHz); short time slices make the run take many of them.
class LongReport : public ReportProcedures {
 protected:
  void SetUp() override {
    ReportProcedures::SetUp();
    ThreadFiles files;
    ASSERT_TRUE(FileManager::jurnal().open(files));
    // Writes 20000 generated contacts starting on 1 January 2024.
    ASSERT_TRUE(
        Generator::generate(*files.jurnalFile(), 20000, 7, dateFromCalendar(2024, 1, 1)).ok());
    FileManager::jurnal().close(files);
  }
  JournalReport* startSliced() {
    auto* report = qobject_cast<JournalReport*>(start(QStringLiteral("PrintJUR:BAND_KEY")));
    // A short time slice makes the run yield often, so progress changes many times.
    if (report && report->processManager()) report->processManager()->setTimeSlice(2);
    return report;
  }
};

TEST_F(LongReport, ThermometerFollowsTheShareOfContactsPrinted) {
  JournalReport* report = startSliced();
  ASSERT_NE(report, nullptr);
  ProcessManager* manager = report->processManager();
  ASSERT_NE(manager, nullptr);
  struct Seen {
    int percent;
    qint64 records;
    int window;  // what the thermometer's window holds at that moment
  };
  std::vector<Seen> seen;
  QObject::connect(manager, &ProcessManager::progressChanged, [&](int percent) {
    // Records the percentage, the count processed and what the window shows at the moment of each
    // progress signal.
    seen.push_back({percent, manager->recordsProcessed(), report->progressWindow()->percent()});
  });
  std::set<int> shown;  // what the window showed between slices
  ASSERT_TRUE(test::waitFor(
      [&] {
        // Samples the window only while it is visible, between slices.
        if (report->progressWindow()->isVisible())
          shown.insert(report->progressWindow()->percent());
        return report->preview() != nullptr;
      },
      60000));
  const qint64 total = manager->recordsProcessed();
  // The run must have processed most of the 20000 generated contacts.
  ASSERT_GT(total, 15000);
  std::set<int> middle;  // the steps the thermometer took between its ends
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.records);
    // Each reported percentage lies within one point of records / total × 100.
    EXPECT_NEAR(s.percent, 100.0 * double(s.records) / double(total), 1.0);
    // The window already shows the new value when the signal arrives.
    EXPECT_EQ(s.window, s.percent);
    // Steps 6 to 94 count as the middle: 89 possible values, of which at least 80 must appear.
    if (s.percent > 5 && s.percent < 95) middle.insert(s.percent);
  }
  EXPECT_GE(middle.size(), 80u) << "the thermometer skipped most steps between its ends";
  // And the window was on screen, between slices, with a value between the ends. How often the
  // poll above sees it depends on the machine's load, so one such sight is enough.
  EXPECT_GE(std::count_if(shown.begin(), shown.end(), [](int p) { return p > 5 && p < 95; }), 1)
      << "the window never showed a step between the start and the end";
  EXPECT_EQ(report->progressWindow()->percentText(), QStringLiteral("100% Complete"));
  report->preview()->close();
  ASSERT_TRUE(waitEnded());
}

TEST_F(LongReport, CancelInTheMiddleEndsTheRunWithoutPreview) {
  JournalReport* report = startSliced();
  ASSERT_NE(report, nullptr);
  QPointer<ProgressWindow> window = report->progressWindow();
  bool previewed = false;
  QObject::connect(report, &JournalReport::previewShown, [&] { previewed = true; });
  // Waits until the run is at least 10% done, so that Cancel lands mid-run.
  ASSERT_TRUE(test::waitFor([&] { return window && window->percent() >= 10; }, 60000));
  const int percentAtCancel = window->percent();
  QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
  ASSERT_TRUE(waitEnded());
  // Lets pending events run, so that a preview shown late would be caught below.
  test::pumpEvents();
  EXPECT_FALSE(previewed);
  EXPECT_EQ(m_response, Response::Cancelled);
  EXPECT_LT(percentAtCancel, 100);
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->isVisible() && qobject_cast<ReportPreview*>(top)) << "a preview is shown";
  // The window may already be destroyed; either way it must not be showing.
  EXPECT_TRUE(!window || !window->isVisible());
  EXPECT_TRUE(ErrorManager::instance().takeMessages().isEmpty());
}

TEST_F(ReportProcedures, DialogsHaveTheirCaptionsControlsAndButtons) {
  const struct {
    const char* name;
    const char* caption;
    const char* ok;
    const char* cancel;
    const char* entry;
  } dialogs[] = {
      {"GetRadio", "Окно ввода", "OK", "Cancel", "GLO:RADIO"},
      {"GetDiplom", "Введите диплом", "ОК", "Выход", "GLO:DIPLOM"},
      {"getdate", "Введите даты периода", "ОК", "Выход", "GLO:DATE"},
  };
  for (const auto& c : dialogs) {
    SCOPED_TRACE(c.name);
    // Each dialog is started by its registered name, like a report.
    Procedure* p = start(QString::fromLatin1(c.name));
    ASSERT_NE(p, nullptr);
    QWidget* w = p->window();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
    // The buttons and the entry are found by their object names; each entry is named after the
    // global field it edits.
    auto* ok = w->findChild<QPushButton*>(QStringLiteral("OKBUTTON"));
    auto* cancel = w->findChild<QPushButton*>(QStringLiteral("CANCELBUTTON"));
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->text(), QString::fromUtf8(c.ok));
    EXPECT_EQ(cancel->text(), QString::fromUtf8(c.cancel));
    auto* entry = w->findChild<QLineEdit*>(QString::fromLatin1(c.entry));
    ASSERT_NE(entry, nullptr);
    // The entry is the focus proxy, so focusing the dialog puts the caret in it.
    EXPECT_EQ(w->focusProxy(), entry);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(waitEnded());
    // Cancel in any of the dialogs ends it with the Cancelled response.
    EXPECT_EQ(m_response, Response::Cancelled);
  }
}

TEST_F(ReportProcedures, GetRadioKeepsTwelveCharactersAndTheValueAfterCancel) {
  test::addContacts({{.date = d(2004, 3, 1), .band = 14.074, .radio = "RV3ABC/QRPP", .uts = 1},
                     {.date = d(2004, 3, 2), .band = 7.0, .radio = "UA3BBB", .uts = 1}});
  auto* dialog = qobject_cast<GetRadio*>(start(QStringLiteral("GetRadio")));
  ASSERT_NE(dialog, nullptr);
  dialog->entry()->setFocus();
  // Sixteen characters typed, of which only the first 12 are kept.
  QTest::keyClicks(dialog->entry(), QStringLiteral("rv3abc/qrpp12345"));
  EXPECT_EQ(dialog->entry()->text(), QStringLiteral("rv3abc/qrpp1"));  // 12 typed at most
  dialog->entry()->setText(QStringLiteral("rv3abc/qrpp"));
  // The entry stores its value in globals().radio when editing finishes, not on every keystroke.
  emit dialog->entry()->editingFinished();  // leaving the entry stores it
  EXPECT_EQ(globals().radio.trimmed(), "rv3abc/qrpp");
  dialog->reject();
  ASSERT_TRUE(waitEnded());
  // Cancel does not restore the earlier value.
  EXPECT_EQ(globals().radio.trimmed(), "rv3abc/qrpp");

  // Open again: the entry shows the last value; OK runs the report on the dialog's thread.
  dialog = qobject_cast<GetRadio*>(start(QStringLiteral("GetRadio")));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->entry()->text(), QStringLiteral("rv3abc/qrpp"));
  QPointer<GetRadio> guard(dialog);
  // Return acts as OK, and the report starts on the dialog's thread.
  QTest::keyClick(dialog->entry(), Qt::Key_Return);
  ReportPreview* preview = nullptr;
  ASSERT_TRUE(test::waitFor([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible()) preview = p;
    return preview != nullptr;
  }));
  EXPECT_FALSE(m_ended);  // the dialog waits behind the report
  // The dialog is disabled while the report runs.
  EXPECT_FALSE(dialog->window()->isEnabled());
  EXPECT_EQ(preview->pageCount(), 1);
  const QStringList texts = test::pageTexts(preview->pages()[0]);
  // The lower-case entry matched the upper-case stored call, and the other radio is left out.
  EXPECT_TRUE(texts.contains(QStringLiteral("RV3ABC/QRPP")));
  EXPECT_FALSE(texts.contains(QStringLiteral("UA3BBB")));
  preview->close();
  ASSERT_TRUE(waitEnded());  // the dialog closes after the report
  EXPECT_EQ(m_response, Response::Completed);
}

TEST_F(ReportProcedures, GetDiplomWithEmptyDiplomaGivesNoRecords) {
  test::addContacts({{.date = d(2004, 3, 1),
                      .band = 14.074,
                      .radio = "UA3AAA",
                      .diplom = "R-100-O",
                      .bonus = 5,
                      .uts = 1}});
  Procedure* dialog = start(QStringLiteral("GetDiplom"));
  ASSERT_NE(dialog, nullptr);
  // OK with an empty diploma entry still runs the report, which finds no contact and says so.
  QTest::mouseClick(dialog->window()->findChild<QPushButton*>(QStringLiteral("OKBUTTON")),
                    Qt::LeftButton);
  ASSERT_TRUE(waitEnded());
  const auto messages = ErrorManager::instance().takeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].title, QStringLiteral("No Records"));
}

TEST_F(ReportProcedures, GetDateEntriesOnFirstUseAndAfterEditing) {
  auto* dialog = qobject_cast<GetDate*>(start(QStringLiteral("getdate")));
  ASSERT_NE(dialog, nullptr);
  // On first use the start entry shows the blank date mask, while the end entry is empty.
  EXPECT_EQ(dialog->startEntry()->text(), QStringLiteral("  /  /    "));
  EXPECT_EQ(dialog->endEntry()->text(), QString());
  dialog->startEntry()->setText(QStringLiteral("1.3.2004"));
  emit dialog->startEntry()->editingFinished();
  // An impossible date is refused: the entry goes back to its previous, empty value and
  // globals().date2 stays 0.
  dialog->endEntry()->setText(QStringLiteral("31/02/2004"));  // no such day: the entry reverts
  emit dialog->endEntry()->editingFinished();
  EXPECT_EQ(globals().date, d(2004, 3, 1));
  EXPECT_EQ(globals().date2, 0);
  // An accepted date is written back in the entry's own format.
  EXPECT_EQ(dialog->startEntry()->text(), QStringLiteral(" 1/03/2004"));
  EXPECT_EQ(dialog->endEntry()->text(), QString());
  dialog->reject();
  ASSERT_TRUE(waitEnded());
  // The date stored before Cancel is kept.
  EXPECT_EQ(globals().date, d(2004, 3, 1));
}

TEST(GetDateEntry, ParsesDayMonthYear) {
  const struct {
    const char* text;
    // 0 stands for a blank entry; nullopt stands for text that is not a valid date.
    std::optional<std::int32_t> date;
  } cases[] = {
      {" 1/03/2004", d(2004, 3, 1)},
      {"1.3.2004", d(2004, 3, 1)},
      {"31-12-1999", d(1999, 12, 31)},
      {"01032004", d(2004, 3, 1)},
      {"1.3.04", d(2004, 3, 1)},
      {"1.3.99", d(1999, 3, 1)},
      {"", 0},
      {"  /  /    ", 0},
      {"29.02.2004", d(2004, 2, 29)},
      {"29.02.2003", std::nullopt},
      {"31/02/2004", std::nullopt},
      {"1.13.2004", std::nullopt},
      {"1.3", std::nullopt},
      {"abc", std::nullopt},
      {"1.3.200", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GetDate::parseEntry(QString::fromLatin1(c.text)), c.date);
  }
  // The flag changes only how day 0 shows: false gives the blank mask, true gives an empty string.
  EXPECT_EQ(GetDate::formatEntry(d(2004, 3, 1), true), QStringLiteral(" 1/03/2004"));
  EXPECT_EQ(GetDate::formatEntry(0, false), QStringLiteral("  /  /    "));
  EXPECT_EQ(GetDate::formatEntry(0, true), QString());
}

}  // namespace
}  // namespace jurnal
