// The four reports run headless over a scratch log: which contacts each range selects, in which
// order, with the header, detail and footer texts. One suite for every store a test program
// names (support/journalstores.h): the data folder's log in the report tests, a server log
// straight over libpq in the server-link tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QRegularExpression>

#include "core/files/threadfiles.h"
#include "core/settings/globals.h"
#include "reports/reportfixture.h"
#include "reports/reportrun.h"
#include "support/journalstores.h"
#include "support/testsupport.h"

namespace jurnal {
namespace {

using test::Contact;
using test::d;
using Outcome = ProcessManager::Outcome;

// The callsigns printed, in order (the detail's callsign column).
QStringList printedCalls(const HeadlessReport& r) {
  // Pages and their draw ops are walked in sequence, so the list keeps the order in which the
  // report printed the callsigns, across page breaks as well.
  QStringList calls;
  for (const ReportPage& page : r.pages) {
    // The callsigns of this log are the only texts shaped like a call.
    for (const ReportDrawOp& op : page.ops()) {
      // One or two letters, a digit, then letters or slashes. "RV3ABC/QRPP" matches as RV, 3,
      // ABC/QRPP, while "14.074" fails on its first character. The option also matches "ua3abc",
      // stored as typed. Being static, it is compiled once for all calls.
      static const QRegularExpression kCall(QStringLiteral("^[A-Z]{1,2}\\d[A-Z/]*$"),
                                            QRegularExpression::CaseInsensitiveOption);
      if (kCall.match(op.text).hasMatch()) calls << op.text;
    }
  }
  return calls;
}

class ReportRuns : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string why;
    // A store that cannot be used here, such as a server that is not reachable, skips the test
    // with the reason instead of failing it.
    if (!test::useJournalStore(GetParam(), why)) GTEST_SKIP() << why;
    // Six contacts, each aimed at an edge: both ends of March, a band of zero, a callsign in lower
    // case, an undated contact with uts 0, and a dated contact with no callsign.
    test::addContacts({
        {.date = d(2004, 2, 28),
         .band = 14.074,
         .radio = "UA1AAA",
         .diplom = "R-100-O",
         .bonus = 5,
         .uts = 1},
        {.date = d(2004, 3, 1),
         .band = 7.05,
         .radio = "UA3ABC",
         .diplom = "r-100-o",
         .bonus = 10,
         .uts = 1},
        {.date = d(2004, 3, 31), .band = 0, .radio = "ua3abc", .uts = 1},
        {.date = d(2004, 4, 1),
         .band = 144.8,
         .radio = "UA9ZZZ",
         .diplom = "W-100-U",
         .bonus = 3,
         .uts = 1},
        {.date = 0, .band = 3.5, .radio = "RV3ABC/QRPP", .diplom = "R-100-O", .bonus = 3, .uts = 0},
        {.date = d(2004, 3, 15), .band = 21.0, .diplom = "R-100-O", .bonus = 1, .uts = 1},
    });
  }

  void TearDown() override { test::resetJournalStore(); }

  HeadlessReport run(const ReportDefinition& def) { return runReportHeadless(def, m_files); }

  // Declared before m_files, so the scratch folder is built first and destroyed last.
  test::ScratchFolder m_folder;
  ThreadFiles m_files;
};

TEST_P(ReportRuns, RangesSelectTheRightContacts) {
  // Each case runs set on freshly reset globals, builds its report through def, and names the
  // outcome and the calls that must be printed. In the frequency case the callsign-less 21.0
  // contact prints no call and the zero band is dropped, leaving 3.5, 7.05, 14.074, 144.8.
  const struct {
    const char* name;
    std::function<void()> set;
    ReportDefinition (*def)();
    Outcome outcome;
    QStringList calls;
  } cases[] = {
      {"period inclusive at both ends",
       [] {
         // Both ends are inclusive: the March 1 and March 31 contacts are picked and Feb 28 and
         // Apr 1 are not. The callsign-less March 15 contact is picked too, but prints no call.
         globals().date = d(2004, 3, 1);
         globals().date2 = d(2004, 3, 31);
       },
       &printJurIndex,
       Outcome::Completed,
       {"UA3ABC", "UA3ABC"}},
      {"one day",
       [] {
         globals().date = d(2004, 3, 31);
         globals().date2 = d(2004, 3, 31);
       },
       &printJurIndex,
       Outcome::Completed,
       {"UA3ABC"}},
      {"start after end",
       [] {
         // A start after the end selects nothing, so the outcome is NoRecords and no pages are
         // made.
         globals().date = d(2004, 4, 1);
         globals().date2 = d(2004, 3, 1);
       },
       &printJurIndex,
       Outcome::NoRecords,
       {}},
      {"both dates zero: undated contacts",
       [] {
         // Zero on both ends picks only the contact whose date is 0.
         globals().date = 0;
         globals().date2 = 0;
       },
       &printJurIndex,
       Outcome::Completed,
       {"RV3ABC/QRPP"}},
      {"frequency order, zero left out",
       [] {},
       &printJurBandKey,
       Outcome::Completed,
       {"RV3ABC/QRPP", "UA3ABC", "UA1AAA", "UA9ZZZ"}},
      {"callsign typed in lower case",
       [] { globals().radio.set("ua3abc"); },
       &printJurRadioKey,
       Outcome::Completed,
       {"UA3ABC", "UA3ABC"}},
      {"callsign of 11 characters",
       [] { globals().radio.set("rv3abc/qrpp"); },
       &printJurRadioKey,
       Outcome::Completed,
       {"RV3ABC/QRPP"}},
      {"blank callsign selects nothing",
       [] { globals().radio.set(""); },
       &printJurRadioKey,
       Outcome::NoRecords,
       {}},
      {"callsign not in the log",
       [] { globals().radio.set("UA3AB"); },
       &printJurRadioKey,
       Outcome::NoRecords,
       {}},
      {"diploma in any case",
       [] { globals().setDiplom("R-100-o"); },
       &printJurDiplomKey,
       Outcome::Completed,
       {"UA1AAA", "UA3ABC", "RV3ABC/QRPP"}},
      {"empty diploma",
       [] { globals().setDiplom(""); },
       &printJurDiplomKey,
       Outcome::NoRecords,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from reset globals, so one case's dates, callsign or diploma never reach
    // the next.
    resetGlobals();
    c.set();
    const HeadlessReport r = run(c.def());
    EXPECT_EQ(r.outcome, c.outcome);
    // Lower-case calls are stored as typed; compare as printed, in upper case.
    EXPECT_EQ(printedCalls(r).join(' ').toUpper(), c.calls.join(' '));
    // Only a completed run yields pages. NoRecords must leave the page list empty.
    EXPECT_EQ(r.pages.empty(), c.outcome != Outcome::Completed);
  }
  // The contact without a callsign is printed by the date report like any other.
  resetGlobals();
  // March 15 holds only the contact without a callsign.
  globals().date = d(2004, 3, 15);
  globals().date2 = d(2004, 3, 15);
  const HeadlessReport r = run(printJurIndex());
  // It is counted as a record even though printedCalls finds nothing on the page.
  EXPECT_EQ(r.records, 1);
  EXPECT_TRUE(printedCalls(r).isEmpty());
}

TEST_P(ReportRuns, HeaderDetailAndFooterTexts) {
  globals().date = d(2004, 3, 1);
  globals().date2 = d(2004, 3, 31);
  const HeadlessReport r = run(printJurIndex());
  ASSERT_EQ(r.pages.size(), 1u);
  const QStringList texts = test::pageTexts(r.pages[0]);
  // Texts are matched whole, padding included: the start date with its leading space, and the page
  // label with its spacing.
  for (const char* expected : {"Отчет за период с", " 1.03.2004", "по", "31.03.2004", "Дата",
                               "Время", "Частота", "Оператор", "Позывной", "Город", "RSS", "RSR",
                               " 0:00", "7.05", "     59.00", "Страница    1"}) {
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
  }
}

// Each store name becomes the test's suffix, so the names must be valid gtest parameter names.
INSTANTIATE_TEST_SUITE_P(Stores, ReportRuns, ::testing::ValuesIn(test::journalStores()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
}  // namespace jurnal
