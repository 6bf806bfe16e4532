// Paper QSL labels over a scratch log: which contacts get a label and in which order, what a
// label says, how many labels a sheet takes and where they lie, the marking of printed cards
// after the operator's Yes only, and the PDF of jurnal-cli.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>

#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "platform/errormanager.h"
#include "platform/report/reportpreview.h"
#include "platform/runtime.h"
#include "reports/journalreport.h"
#include "reports/qsllabeldialog.h"
#include "reports/qsllabelfeed.h"
#include "reports/qsllabelrequest.h"
#include "reports/reportfixture.h"
#include "reports/reportprocedures.h"
#include "reports/reportrun.h"

namespace jurnal {
namespace {

using test::Contact;
using test::d;
using Outcome = ProcessManager::Outcome;

// A contact with the fields the log keeps beside it (MODE, QSL_VIA).
struct LabelContact {
  // The contact as it is written to the log's main record; the two fields below go into the
  // extras, keyed by the row id that insert returns.
  Contact contact;
  // An empty string means no MODE extra is written: addLabelContacts tests only the first
  // character.
  const char* mode = "";
  const char* via = "";
};

// Adds the contacts and returns their row ids.
std::vector<std::int64_t> addLabelContacts(const std::vector<LabelContact>& contacts) {
  // Filled in the order of the argument, so ids[i] is the row of contacts[i]; the printing tests
  // rely on this when they check flags by index.
  std::vector<std::int64_t> ids;
  ThreadFiles files;
  EXPECT_TRUE(FileManager::jurnal().open(files));
  JurnalFile* file = files.jurnalFile();
  // All inserts and extras go into one transaction, committed only after the last contact. The
  // report and sentFlags read the log only after close.
  EXPECT_TRUE(file->begin().ok());
  for (const LabelContact& c : contacts) {
    std::int64_t id = 0;
    // insert reports the new row id through the pointer, and the MODE and QSL_VIA extras below are
    // keyed by that id.
    EXPECT_TRUE(file->insert(test::makeContact(c.contact), &id).ok());
    // Same first-character test as for mode: "" leaves the extra unset, so the label falls back to
    // what the report derives.
    if (*c.mode) {
      EXPECT_TRUE(file->extras().set(id, "MODE", c.mode).ok());
    }
    if (*c.via) {
      EXPECT_TRUE(file->extras().set(id, "QSL_VIA", c.via).ok());
    }
    ids.push_back(id);
  }
  // A failed commit only marks the test as failed, and the ids are still returned, so a later
  // check may then fail on its own.
  EXPECT_TRUE(file->commit().ok());
  FileManager::jurnal().close(files);
  return ids;
}

// JUR:QLS_SEND of every contact, by row id.
std::map<std::int64_t, bool> sentFlags(const std::vector<std::int64_t>& ids) {
  // A row that can no longer be fetched maps to false, like an unsent one, so a deleted contact
  // never counts as marked.
  std::map<std::int64_t, bool> sent;
  ThreadFiles files;
  EXPECT_TRUE(FileManager::jurnal().open(files));
  for (const std::int64_t id : ids) {
    const auto rec = files.jurnalFile()->fetch(id);
    // Sent means the first character of qlsSend is '#'; any other character or a missing record
    // gives false.
    sent[id] = rec && rec->qlsSend[0] == '#';
  }
  FileManager::jurnal().close(files);
  return sent;
}

// The texts of each label, in the order the labels lie on the pages (row by row, left to
// right): the values of one label are the texts drawn inside its rectangle.
std::vector<QStringList> labelTexts(const std::vector<ReportPage>& pages,
                                    const QslLabelSheet& sheet) {
  // Labels from all pages in one list: page 1's labels first, then page 2's, each page row by row
  // and left to right.
  std::vector<QStringList> labels;
  for (const ReportPage& page : pages) {
    // Copied once per page, because every cell below scans all of the page's ops again.
    const QList<ReportDrawOp> ops = page.ops();
    for (int row = 0; row < sheet.rows(); ++row) {
      for (int column = 0; column < sheet.columns(); ++column) {
        QStringList texts;
        for (const ReportDrawOp& op : ops)
          if (sheet.labelMils(column, row).contains(op.rect.topLeft())) texts << op.text;
        // Empty cells are dropped, so a half-filled last sheet yields only its printed labels and
        // indexes stay dense.
        if (!texts.isEmpty()) labels.push_back(texts);
      }
    }
  }
  return labels;
}

// The addressee line of each label; value(0) would give an empty string for an empty label, though
// labelTexts never keeps one.
QStringList firstLines(const std::vector<QStringList>& labels) {
  QStringList lines;
  for (const QStringList& label : labels) lines << label.value(0);
  return lines;
}

class QslLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    // qslLabelRequest() is shared, process-wide state, so it is reset before every test. Otherwise
    // a sheet, period or callsign left by an earlier test would change which labels appear.
    qslLabelRequest() = QslLabelRequest();
    // The "From:" line of every label shows this own callsign.
    qslLabelRequest().ownCall = QStringLiteral("R3XYZ");
  }

  // Runs the labels procedure without a window against the current global request and returns its
  // outcome, record count and pages.
  HeadlessReport run() { return runReportHeadless(printQslLabels(), m_files); }

  // Declared before m_files, so it is constructed first and destroyed last.
  test::ScratchFolder m_folder;
  ThreadFiles m_files;
};

TEST_F(QslLabels, ALabelAddressesTheCallViaItsManagerAndListsItsContacts) {
  // UA3AAA and ua3aaa fall on one label; UA3AAA/P is a different call and is already sent. DL1ABC
  // goes via a manager and has a received card (qslRes "#").
  addLabelContacts({
      {{.date = d(2026, 3, 2),
        .band = 14.074,
        .radio = "UA3AAA",
        .uts = timeFromClock(9, 5),
        .rss = "-10"},
       "FT8"},
      {{.date = d(2026, 3, 1),
        .band = 7.0,
        .radio = "ua3aaa",
        .uts = timeFromClock(23, 59),
        .rss = "599"}},
      {{.date = d(2026, 3, 3),
        .band = 144.3,
        .radio = "DL1ABC",
        .qslRes = "#",
        .uts = 1,
        .rss = "59"},
       "SSB",
       "dl2xyz"},
      {{.date = d(2026, 3, 4), .band = 21.0, .radio = "UA3AAA/P", .qlsSend = "#", .uts = 1}},
  });
  // Every contact is unsent except UA3AAA/P, so the default request (no choice set) takes the
  // other three.
  const HeadlessReport r = run();
  ASSERT_EQ(r.outcome, Outcome::Completed);
  EXPECT_EQ(r.records, 3);  // the card already sent to UA3AAA/P is no label
  const std::vector<QStringList> labels = labelTexts(r.pages, qslLabelRequest().sheet);
  // Three records but two labels: "UA3AAA" and "ua3aaa" are one addressee once upper-cased, while
  // UA3AAA/P is already excluded.
  ASSERT_EQ(labels.size(), 2u);
  // Each label repeats this column header before its rows.
  const QStringList header{"Date", "UTC", "MHz", "Mode", "RST"};
  // Callsign order; on a label the contacts by time; the mode from the reports when none kept.
  EXPECT_EQ(labels[0], QStringList({"To: DL1ABC via DL2XYZ", "From: R3XYZ"}) + header +
                           QStringList({"03.03.2026", "00:00", "144.300", "SSB", "59", "TNX QSL"}));
  // The 1 March contact was added second but comes first, because rows are ordered by date and
  // time. It had no MODE stored and an RST of 599, so it shows CW, while the FT8 row keeps its
  // stored mode.
  EXPECT_EQ(labels[1], QStringList({"To: UA3AAA", "From: R3XYZ"}) + header +
                           QStringList({"01.03.2026", "23:59", "7.000", "CW", "599", "02.03.2026",
                                        "09:05", "14.074", "FT8", "-10", "PSE QSL TNX"}));
}

TEST_F(QslLabels, WhichContactsGetLabels) {
  // Every contact is on 14 MHz at uts 1, so only date, callsign and the sent flag decide which
  // contacts each case takes.
  addLabelContacts({
      {{.date = d(2026, 1, 31), .band = 14.0, .radio = "UA1AAA", .uts = 1}},
      {{.date = d(2026, 2, 1), .band = 14.0, .radio = "UA2BBB", .qlsSend = "#", .uts = 1}},
      {{.date = d(2026, 2, 28), .band = 14.0, .radio = "UA3CCC", .uts = 1}},
      {{.date = d(2026, 3, 1), .band = 14.0, .radio = "UA4DDD", .uts = 1}},
      {{.date = d(2026, 3, 1), .band = 14.0, .uts = 1}},  // no callsign: no card to send
      // Cyrillic letters typed in the callsign field stay what they are.
      {{.date = d(2026, 2, 10), .band = 14.0, .radio = "уа9жжж", .uts = 1}},
  });
  // from and to are day numbers, where 0 leaves that end open; call is UTF-8 text that the loop
  // converts.
  const struct {
    const char* name;
    QslLabelRequest::Choice choice;
    std::int32_t from, to;
    const char* call;
    QStringList addressees;
  } cases[] = {
      {"cards not sent",
       QslLabelRequest::Choice::Unsent,
       0,
       0,
       "",
       {"To: UA1AAA", "To: UA3CCC", "To: UA4DDD", "To: УА9ЖЖЖ"}},
      {"period, sent ones too",
       QslLabelRequest::Choice::Period,
       d(2026, 2, 1),
       d(2026, 2, 28),
       "",
       {"To: UA2BBB", "To: UA3CCC", "To: УА9ЖЖЖ"}},
      {"period open at its end",
       QslLabelRequest::Choice::Period,
       d(2026, 2, 28),
       0,
       "",
       {"To: UA3CCC", "To: UA4DDD"}},
      {"callsign, case ignored", QslLabelRequest::Choice::Callsign, 0, 0, "ua2bbb", {"To: UA2BBB"}},
      {"callsign in Cyrillic", QslLabelRequest::Choice::Callsign, 0, 0, "УА9ЖЖЖ", {"To: УА9ЖЖЖ"}},
      {"nothing chosen", QslLabelRequest::Choice::Period, d(2027, 1, 1), 0, "", {}},
  };
  // All cases run over the same log and the same global request; each case sets every field it
  // depends on.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QslLabelRequest& request = qslLabelRequest();
    request.choice = c.choice;
    request.from = c.from;
    request.to = c.to;
    // request.callsign holds CP1251 bytes, so the Cyrillic case has to be converted before the
    // comparison can match.
    request.callsign = utf8ToCp1251(c.call);
    const HeadlessReport r = run();
    // An empty expected list stands for a run with nothing chosen, which ends in NoRecords rather
    // than Completed.
    EXPECT_EQ(r.outcome, c.addressees.isEmpty() ? Outcome::NoRecords : Outcome::Completed);
    // In the Unsent case the sent UA2BBB and the call-less contact drop out. The Latin calls sort
    // before the Cyrillic one, which appears upper-cased although it was stored in lower case.
    EXPECT_EQ(firstLines(labelTexts(r.pages, request.sheet)), c.addressees);
  }
}

// Twelve contacts of one call split into labels of at most five rows (1–5, 6–10, 11–12). The
// contact via W1MGR differs in its manager, so it gets a fourth label of its own.
TEST_F(QslLabels, MoreThanFiveContactsTakeMoreLabelsAndNoneIsLost) {
  std::vector<LabelContact> contacts;
  // Twelve contacts of one call, added latest first; one more goes through a manager.
  for (int day = 12; day >= 1; --day)
    contacts.push_back({{.date = d(2026, 5, day), .band = 14.0, .radio = "K1ABC", .uts = 1}});
  contacts.push_back(
      {{.date = d(2026, 5, 20), .band = 14.0, .radio = "K1ABC", .uts = 1}, "", "W1MGR"});
  // Added latest first, so the day order on the labels comes from sorting, not from insertion.
  addLabelContacts(contacts);
  const HeadlessReport r = run();
  ASSERT_EQ(r.outcome, Outcome::Completed);
  // records counts contacts (13), while labels counts cards (4).
  EXPECT_EQ(r.records, 13);
  const std::vector<QStringList> labels = labelTexts(r.pages, qslLabelRequest().sheet);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(firstLines(labels),
            QStringList({"To: K1ABC", "To: K1ABC", "To: K1ABC", "To: K1ABC via W1MGR"}));
  QStringList dates;
  for (const QStringList& label : labels)
    for (const QString& text : label)
      if (text.endsWith(QStringLiteral(".05.2026"))) dates << text;
  QStringList expected;
  for (int day : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20})
    expected << QStringLiteral("%1.05.2026").arg(day, 2, 10, QLatin1Char('0'));
  EXPECT_EQ(dates, expected);
  // The third label holds days 11 and 12 only; day 10 is the fifth row of the second label.
  EXPECT_TRUE(labels[2].contains(QStringLiteral("12.05.2026")));
  EXPECT_FALSE(labels[2].contains(QStringLiteral("10.05.2026")));
}

TEST_F(QslLabels, SheetsHoldTheirLabelCountAtTheirPlacesInMillimetres) {
  const struct {
    const char* layout;
    int perPage;
    double left, top, right, bottom;
    double width, height;  // one label, mm
  } cases[] = {
      {"3x7", 21, 0, 0, 0, 0, 70.0, 297.0 / 7},
      {"3x8", 24, 0, 4.5, 0, 4.5, 70.0, 36.0},
      {"2x7", 14, 4.65, 15.15, 4.65, 15.15, 100.35, 38.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    // One callsign more than a sheet holds: a second page with one label at the first place.
    std::vector<std::string> calls;
    // perPage + 1 calls; 'A' + i reaches 'Y' for i = 24. All calls are distinct, so each gets a
    // label, and they sort in the order of i.
    for (int i = 0; i <= c.perPage; ++i)
      calls.push_back(std::string("UA1A") + static_cast<char>('A' + i) + 'A');
    std::vector<LabelContact> contacts;
    contacts.reserve(calls.size());
    for (const std::string& call : calls)
      contacts.push_back({{.date = d(2026, 1, 1), .band = 14.0, .radio = call, .uts = 1}});
    // The two-page count below needs a log that holds only this case's contacts; a new scratch
    // folder per case serves that.
    test::ScratchFolder folder;
    addLabelContacts(contacts);
    QslLabelRequest& request = qslLabelRequest();
    // kindFromText returns an optional, and each case's layout is valid here. The margins follow
    // in the order left, top, right, bottom.
    request.sheet = {*QslLabelSheet::kindFromText(c.layout), c.left, c.top, c.right, c.bottom};
    ASSERT_TRUE(request.sheet.fits());
    EXPECT_EQ(request.sheet.labelsPerPage(), c.perPage);
    EXPECT_NEAR(request.sheet.labelWidthMm(), c.width, 0.01);
    EXPECT_NEAR(request.sheet.labelHeightMm(), c.height, 0.01);
    const HeadlessReport r = run();
    ASSERT_EQ(r.pages.size(), 2u);
    // Where each addressee is drawn: the label's corner plus the same blank inside it.
    const auto addressees = [](const ReportPage& page) {
      QList<QPoint> at;
      for (const ReportDrawOp& op : page.ops())
        if (op.text.startsWith(QStringLiteral("To: "))) at << op.rect.topLeft();
      return at;
    };
    const QList<QPoint> first = addressees(r.pages[0]);
    ASSERT_EQ(first.size(), c.perPage);
    // The offset of the addressee inside a label, in mils, measured on the first label against the
    // sheet's top-left margin corner. The check assumes every label uses the same offset.
    const QPoint inset = first[0] - QPoint(QslLabelSheet::mils(c.left), QslLabelSheet::mils(c.top));
    // 1000 mils per inch over 25.4 mm per inch, about 39.37 mils per mm.
    const double milsPerMm = 1000 / 25.4;
    for (int i = 0; i < c.perPage; ++i) {
      // Row-major placement: on a 3x8 sheet, i = 4 is column 1, row 1.
      const int column = i % request.sheet.columns(), row = i / request.sheet.columns();
      const QPoint corner = first[i] - inset;
      // The corner is allowed to be off by 0.1 mm, which leaves room for rounding to whole mils.
      EXPECT_NEAR(corner.x() / milsPerMm, c.left + column * c.width, 0.1) << i;
      EXPECT_NEAR(corner.y() / milsPerMm, c.top + row * c.height, 0.1) << i;
    }
    // The extra call lands alone on page 2, at the same spot as the first label of page 1.
    EXPECT_EQ(addressees(r.pages[1]), QList<QPoint>{first[0]});
  }
}

TEST_F(QslLabels, MarginsThatLeaveNoReadableLabelAreRefused) {
  // A 50 mm top and bottom margin leave (297 − 100)/8 ≈ 24.6 mm per label, below the 25 mm the
  // dialog asks for.
  QslLabelSheet sheet{QslLabelSheet::Kind::A4x3x8, 0, 50, 0, 50};
  EXPECT_FALSE(sheet.fits());  // 197 mm for 8 rows: 24.6 mm a label
  // A negative margin is refused even though it would make the labels larger.
  sheet = {QslLabelSheet::Kind::A4x2x7, -1, 0, 0, 0};
  EXPECT_FALSE(sheet.fits());
  // (210 − 20)/3 ≈ 63.3 mm by (297 − 20)/7 ≈ 39.6 mm still fits.
  sheet = {QslLabelSheet::Kind::A4x3x7, 10, 10, 10, 10};
  EXPECT_TRUE(sheet.fits());
  // An unknown layout gives an empty optional rather than a default kind.
  EXPECT_FALSE(QslLabelSheet::kindFromText("4x10"));
}

// The labels procedure as the dialog starts it: preview, printing, the question.
class QslLabelPrinting : public QslLabels {
 protected:
  void SetUp() override {
    QslLabels::SetUp();
    // Registers the report procedures once per process, so that they can be started by name below.
    test::registerOnce(registerReportProcedures);
    // Drops messages left by earlier tests; runAndPrint counts what is queued after its own run.
    ErrorManager::instance().takeMessages();
    m_ids = addLabelContacts({
        {{.date = d(2026, 4, 1), .band = 14.0, .radio = "UA1AAA", .uts = 1}},
        {{.date = d(2026, 4, 2), .band = 14.0, .radio = "UA2BBB", .uts = 1}},
        {{.date = d(2026, 4, 3), .band = 14.0, .radio = "UA3CCC", .qlsSend = "#", .uts = 1}},
        {{.date = d(2026, 6, 1), .band = 14.0, .radio = "UA4DDD", .uts = 1}},
    });
    // The period leaves UA4DDD out and takes UA3CCC, whose card was sent before.
    qslLabelRequest().choice = QslLabelRequest::Choice::Period;
    qslLabelRequest().from = d(2026, 4, 1);
    qslLabelRequest().to = d(2026, 4, 30);
  }

  // Starts the labels, waits for the preview and prints it (`print`) or closes it; the
  // scripted answer answers the question. Returns the questions asked.
  int runAndPrint(bool print, Answer answer) {
    // The next question the ErrorManager asks gets this scripted answer instead of waiting for the
    // operator.
    ErrorManager::instance().scriptAnswers({answer});
    // The procedure is started by its registered name on its own thread, as the dialog starts it.
    // If it is not a JournalReport, the cast below gives null and the run returns -1.
    Procedure* p = Runtime::instance().startOnNewThread(QStringLiteral("PrintQSL:LABELS"));
    auto* report = qobject_cast<JournalReport*>(p);
    EXPECT_NE(report, nullptr);
    if (!report) return -1;
    bool ended = false;
    // Connected before waiting, so the finished signal cannot be missed; ended is what the final
    // wait polls.
    QObject::connect(p, &Procedure::finished, [&ended](Response) { ended = true; });
    EXPECT_TRUE(test::waitFor([&] { return report->preview() != nullptr; }));
    if (!report->preview()) return -1;
    // The three period contacts fit on one sheet.
    EXPECT_EQ(report->preview()->pageCount(), 1);
    if (print) {
      // Printing to a PDF file in the scratch folder stands for paper printing. The marking
      // question follows a successful print.
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(m_folder.file(QStringLiteral("printed.pdf")));
      EXPECT_TRUE(report->preview()->printTo(printer));
    } else {
      // Closing without printing ends the run without any question.
      report->preview()->close();
    }
    EXPECT_TRUE(test::waitFor([&] { return ended; }));
    int questions = 0;
    // Counts only the marking question. takeMessages also empties the queue, so the next test
    // starts clean.
    for (const auto& m : ErrorManager::instance().takeMessages())
      if (m.text == QStringLiteral("Отметить как отправленные?")) ++questions;
    // Clears the script so that no leftover answer reaches a later question.
    ErrorManager::instance().scriptAnswers({});
    return questions;
  }

  std::vector<std::int64_t> m_ids;
};

TEST_F(QslLabelPrinting, APreviewClosedUnprintedAsksNothingAndMarksNothing) {
  // UA3CCC was already marked in SetUp and stays so; nothing else changes.
  EXPECT_EQ(runAndPrint(false, Answer::Yes), 0);
  EXPECT_EQ(sentFlags(m_ids),
            (std::map<std::int64_t, bool>{
                {m_ids[0], false}, {m_ids[1], false}, {m_ids[2], true}, {m_ids[3], false}}));
}

TEST_F(QslLabelPrinting, NoAfterPrintingMarksNothing) {
  // The question is asked once, and No leaves every flag as it was.
  EXPECT_EQ(runAndPrint(true, Answer::No), 1);
  EXPECT_EQ(sentFlags(m_ids),
            (std::map<std::int64_t, bool>{
                {m_ids[0], false}, {m_ids[1], false}, {m_ids[2], true}, {m_ids[3], false}}));
}

TEST_F(QslLabelPrinting, YesAfterPrintingMarksExactlyThePrintedContacts) {
  // The two April contacts that were printed are marked. UA3CCC stays marked, and UA4DDD, outside
  // the period, is untouched.
  EXPECT_EQ(runAndPrint(true, Answer::Yes), 1);
  EXPECT_EQ(sentFlags(m_ids),
            (std::map<std::int64_t, bool>{
                {m_ids[0], true}, {m_ids[1], true}, {m_ids[2], true}, {m_ids[3], false}}));
  // The cards marked sent get no label next time.
  qslLabelRequest().choice = QslLabelRequest::Choice::Unsent;
  const HeadlessReport r = run();
  // Of the unsent contacts only UA4DDD is left.
  EXPECT_EQ(firstLines(labelTexts(r.pages, qslLabelRequest().sheet)), QStringList{"To: UA4DDD"});
}

TEST_F(QslLabelPrinting, TheDialogRefusesWhatCannotBePrintedAndRunsTheLabelsItChose) {
  // Starts from a default request, so everything the checks see afterwards was set through the
  // dialog.
  qslLabelRequest() = QslLabelRequest();
  auto* dialog = qobject_cast<QslLabelDialog*>(
      Runtime::instance().startOnNewThread(QStringLiteral("QslLabels")));
  ASSERT_NE(dialog, nullptr);
  // Becomes null once the dialog is destroyed; this shows whether a refusal kept the dialog open.
  QPointer<QslLabelDialog> guard(dialog);
  dialog->choiceBox()->setCurrentIndex(2);  // a callsign
  EXPECT_TRUE(dialog->callsignEntry()->isEnabled());
  EXPECT_FALSE(dialog->fromEntry()->isEnabled());
  // An empty callsign is refused with one message, and the run does not start.
  dialog->okButton()->click();
  auto messages = ErrorManager::instance().takeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].text, QStringLiteral("Введите позывной."));

  dialog->callsignEntry()->setText(QStringLiteral("ua2bbb"));
  dialog->sheetBox()->setCurrentIndex(1);                  // 3×8
  // With this margin a 3x8 label would be 24.6 mm high, so OK is refused again.
  dialog->marginEntry(1)->setText(QStringLiteral("100"));  // 24.6 mm a label
  dialog->okButton()->click();
  messages = ErrorManager::instance().takeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].text,
            QStringLiteral("Поля слишком велики: наклейка должна быть не меньше 40 × 25 мм."));
  // The dialog is still alive after the refusal, ready for another try.
  ASSERT_TRUE(guard);

  // A decimal comma is accepted: it is stored as 4.5, which the checks below confirm.
  dialog->marginEntry(1)->setText(QStringLiteral("4,5"));
  dialog->okButton()->click();
  ReportPreview* preview = nullptr;
  // The preview is found among the visible top-level windows, since the dialog does not expose the
  // report it starts.
  ASSERT_TRUE(test::waitFor([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible()) preview = p;
    return preview != nullptr;
  }));
  EXPECT_EQ(firstLines(labelTexts(preview->pages(), qslLabelRequest().sheet)),
            QStringList{"To: UA2BBB"});
  preview->close();
  // Closing the preview ends the report, after which the dialog goes away as well.
  EXPECT_TRUE(test::waitFor([&] { return !guard; }));
  // The request keeps what the dialog chose, with the callsign upper-cased from "ua2bbb".
  EXPECT_EQ(qslLabelRequest().sheet.kind, QslLabelSheet::Kind::A4x3x8);
  EXPECT_EQ(qslLabelRequest().sheet.topMm, 4.5);
  EXPECT_EQ(qslLabelRequest().callsign, "UA2BBB");
}

TEST_F(QslLabels, MarkingSkipsAContactDeletedMeanwhile) {
  const std::vector<std::int64_t> ids =
      addLabelContacts({{{.date = d(2026, 4, 1), .band = 14.0, .radio = "UA1AAA", .uts = 1}},
                        {{.date = d(2026, 4, 2), .band = 14.0, .radio = "UA2BBB", .uts = 1}}});
  ThreadFiles files;
  ASSERT_TRUE(FileManager::jurnal().open(files));
  // The first contact is removed while its id is still in the list to be marked.
  ASSERT_TRUE(files.jurnalFile()->remove(ids[0]).ok());
  int skipped = 0;
  std::string error;
  // Marking does not fail on the missing row; it counts it in skipped and goes on with the rest.
  EXPECT_TRUE(QslLabelFeed::markSent(*files.jurnalFile(), ids, skipped, error)) << error;
  EXPECT_EQ(skipped, 1);
  // Closed before sentFlags opens the log on its own.
  FileManager::jurnal().close(files);
  EXPECT_TRUE(sentFlags({ids[1]})[ids[1]]);
}

TEST_F(QslLabels, TheCommandLineWritesTheLabelsPdfAndMarksNothing) {
  const std::vector<std::int64_t> ids = addLabelContacts({
      {{.date = d(2026, 4, 1), .band = 14.074, .radio = "UA1AAA", .uts = 1}, "FT8", "RA1MGR"},
      {{.date = d(2026, 4, 2), .band = 7.0, .radio = "УА9ЖЖЖ", .uts = 1}},
  });
  // The CLI runs in the scratch folder, where it finds this config.ini and the log written above.
  // The station callsign becomes the "From:" line.
  QFile ini(m_folder.file(QStringLiteral("config.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[Station]\nCallsign=R3XYZ\n");
  ini.close();
  const QString pdf = m_folder.file(QStringLiteral("labels.pdf"));
  QProcess cli;
  cli.setWorkingDirectory(m_folder.path());
  // JURNAL_CLI_PATH is a compile-time string giving the path of the jurnal-cli executable.
  cli.start(QStringLiteral(JURNAL_CLI_PATH),
            {QStringLiteral("report"), QStringLiteral("labels"), QStringLiteral("--layout"),
             QStringLiteral("2x7"), QStringLiteral("--pdf"), pdf});
  // Waits up to 60 s for the CLI to finish; stderr is shown if the exit code is wrong.
  ASSERT_TRUE(cli.waitForFinished(60000));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  // The CLI reports counts in plain English and the PDF path on one line.
  EXPECT_EQ(QString::fromUtf8(cli.readAllStandardOutput()).trimmed(),
            QStringLiteral("2 contacts, 1 pages: ") + pdf);

  QProcess text;
  // pdftotext must be on the PATH; "-layout" keeps each label's text on its line, and "-" sends
  // the text to stdout.
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(20000));
  const QString words = QString::fromUtf8(text.readAllStandardOutput());
  for (const char* expected :
       {"To: UA1AAA via RA1MGR", "To: УА9ЖЖЖ", "From: R3XYZ", "14.074", "FT8", "PSE QSL TNX"})
    EXPECT_TRUE(words.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                             << words.toStdString();
  // Writing the PDF does not mark anything as sent, unlike Yes after printing from the preview.
  EXPECT_EQ(sentFlags(ids), (std::map<std::int64_t, bool>{{ids[0], false}, {ids[1], false}}));

  // A layout that is none: the usage, exit status 2.
  cli.start(QStringLiteral(JURNAL_CLI_PATH),
            {QStringLiteral("report"), QStringLiteral("labels"), QStringLiteral("--layout"),
             QStringLiteral("4x10"), QStringLiteral("--pdf"), pdf});
  ASSERT_TRUE(cli.waitForFinished(60000));
  // Exit code 2 marks a usage error, here the unknown layout, as opposed to a failed run.
  EXPECT_EQ(cli.exitCode(), 2);
}

}  // namespace
}  // namespace jurnal
