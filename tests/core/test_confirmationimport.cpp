// Confirmations of LoTW reports and eQSL inbox files matched to the log: the callsign, band,
// time window and mode rules, the marks and the details the report brings, a second import of
// the same report, the unmatched file, input that is no report, contacts logged out of time
// order and across midnight, and the confirmation bit the marks give the contact.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/adif/adifcontact.h"
#include "core/confirm/confirmationimport.h"
#include "core/daytime.h"
#include "core/files/jurnalfile.h"
#include "core/sqlite/sqlitestatement.h"
#include "storagetestsupport.h"

using namespace jurnal;
using namespace jurnal::testing;

namespace {

// The day of every contact and record, 15 January 2024.
std::int32_t theDay() {
  return dateFromCalendar(2024, 1, 15);
}

std::string field(std::string_view name, std::string_view value) {
  return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + std::string(value);
}

// A LoTW report record: callsign, band, mode, QSO_DATE 20240115, TIME_ON and what else is given.
std::string lotw(std::string_view call, std::string_view band, std::string_view mode,
                 std::string_view time, std::string_view more = {}) {
  return field("CALL", call) + field("BAND", band) + field("MODE", mode) +
         field("QSO_DATE", "20240115") + field("TIME_ON", time) + field("QSL_RCVD", "Y") +
         field("QSLRDATE", "20240301") + std::string(more) + "<EOR>\n";
}

const std::string kLotwHeader = "ARRL Logbook of the World Status Report\n" +
                                field("PROGRAMID", "LoTW") +
                                field("APP_LoTW_LASTQSL", "2024-03-01 10:11:12") + "<EOH>\n";

class ConfirmationImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_file.create()) << m_file.lastError().text();
    ASSERT_EQ(m_file.open(OpenMode::ReadWrite), OpenOutcome::Ok) << m_file.lastError().text();
  }
  std::int64_t add(std::string_view call, double mhz, int hour, int minute, std::string_view mode) {
    std::int64_t id = 0;
    EXPECT_TRUE(m_file.insert(
        makeContact(
            {.date = theDay(), .band = mhz, .radio = call, .uts = timeFromClock(hour, minute)}),
        &id));
    if (!mode.empty()) {
      EXPECT_TRUE(m_file.extras().set(id, "MODE", mode));
    }
    return id;
  }
  // Imports `text` as a report; the run's summary.
  ConfirmationCounts import(const std::string& text, const std::string& name = "report.adi") {
    const std::string path = m_folder.file(name);
    std::ofstream(path, std::ios::binary) << text;
    ConfirmationImport run(m_file, m_folder.path());
    const Result started = run.start(path);
    EXPECT_TRUE(started.ok()) << started.text();
    while (run.step(3)) {
    }
    EXPECT_TRUE(run.failure().ok()) << run.failure().text();
    EXPECT_TRUE(run.finish().ok());
    m_unmatchedPath = run.unmatchedPath();
    m_lastQsl = run.lastQsl();
    m_summary = run.summaryText();
    return run.counts();
  }
  std::string kept(std::int64_t id, std::string_view name) { return m_file.extras().get(id, name); }
  // Every kept field and place of the log, to see that nothing changed.
  std::string dump() {
    std::string out;
    for (const char* sql :
         {"SELECT contact || name || value FROM jurnal_extra ORDER BY 1",
          "SELECT contact || ' ' || dxcc || ' ' || cqz || ' ' || ituz || ' ' || from_file FROM "
          "jurnal_country ORDER BY contact"}) {
      SqliteStatement st(m_file.connection(), sql);
      while (st.step() == SQLITE_ROW) out += std::string(st.text(0)) + "\n";
    }
    return out;
  }
  std::string unmatchedText() {
    std::ifstream in(m_unmatchedPath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TempFolder m_folder;
  JurnalFile m_file{m_folder.path()};
  std::string m_unmatchedPath, m_lastQsl, m_summary;
};

TEST_F(ConfirmationImportTest, MatchesByCallBandTimeAndMode) {
  const std::int64_t upperCase = add("dl1abc", 14.074, 12, 0, "FT8");
  const std::int64_t portable = add("DL1ABC/P", 7.030, 12, 0, "CW");
  const std::int64_t window = add("F5XYZ", 7.010, 12, 0, "CW");
  const std::int64_t group = add("JA1ZZ", 21.080, 9, 0, "RTTY");
  const std::int64_t noMode = add("UA3AAA", 3.700, 20, 0, "");
  const std::int64_t otherGroup = add("K1AB", 14.200, 13, 0, "SSB");
  const std::int64_t exactFt4 = add("G4XX", 14.080, 15, 0, "FT4");
  const std::int64_t groupFt8 = add("G4XX", 14.074, 15, 2, "FT8");

  const ConfirmationCounts c =
      import(kLotwHeader + lotw("DL1ABC", "20M", "FT8", "1200") +  // case of call and band
             lotw("DL1ABC", "40m", "CW", "1200") +                 // portable form compared whole
             lotw("F5XYZ", "40m", "CW", "1230") +                  // 30 minutes: inside
             lotw("F5XYZ", "40m", "CW", "112959") +                // 30 min 1 s: outside
             lotw("JA1ZZ", "15m", "PSK31", "0910") +               // same group, data
             lotw("UA3AAA", "80m", "SSB", "2000") +                // contact without a mode
             lotw("K1AB", "20m", "CW", "1300") +                   // phone contact, CW report
             lotw("K1AB", "40m", "SSB", "1300") +                  // other band
             lotw("G4XX", "20m", "MFSK", "1503", field("SUBMODE", "FT4")));  // exact submode

  EXPECT_EQ(c.confirmed, 5);
  EXPECT_EQ(c.ambiguous, 0);
  EXPECT_EQ(c.already, 0);
  EXPECT_EQ(c.unmatched, 4);
  for (std::int64_t id : {upperCase, window, group, noMode, exactFt4}) {
    EXPECT_EQ(kept(id, "LOTW_QSL_RCVD"), "Y") << id;
    EXPECT_EQ(kept(id, "LOTW_QSLRDATE"), "20240301") << id;
  }
  for (std::int64_t id : {portable, otherGroup, groupFt8})
    EXPECT_EQ(kept(id, "LOTW_QSL_RCVD"), "") << id;
  EXPECT_EQ(m_lastQsl, "2024-03-01 10:11:12");
  ASSERT_FALSE(m_unmatchedPath.empty());
  EXPECT_EQ(std::filesystem::path(m_unmatchedPath).parent_path(), m_folder.path());
  EXPECT_TRUE(std::filesystem::path(m_unmatchedPath).filename().string().starts_with("unmatched-"));
  const std::string unmatched = unmatchedText();
  EXPECT_NE(unmatched.find("<CALL:6>DL1ABC<BAND:3>40m"), std::string::npos) << unmatched;
  EXPECT_NE(unmatched.find("<TIME_ON:6>112959"), std::string::npos) << unmatched;
  EXPECT_EQ(m_summary, "5 подтверждено, 0 уже было, 0 неоднозначно, 4 не найдено (файл " +
                           m_unmatchedPath + ")");
}

TEST_F(ConfirmationImportTest, SeveralCandidatesTakeTheNearestAndCountAsAmbiguous) {
  const std::int64_t early = add("OH2BH", 14.074, 12, 0, "FT8");
  const std::int64_t late = add("OH2BH", 14.074, 12, 20, "FT8");
  const ConfirmationCounts c = import(kLotwHeader + lotw("OH2BH", "20m", "FT8", "1214"));
  EXPECT_EQ(c.ambiguous, 1);
  EXPECT_EQ(c.confirmed, 0);
  EXPECT_EQ(kept(late, "LOTW_QSL_RCVD"), "Y");
  EXPECT_EQ(kept(early, "LOTW_QSL_RCVD"), "");
  EXPECT_TRUE(m_unmatchedPath.empty());
  EXPECT_EQ(m_summary, "0 подтверждено, 0 уже было, 1 неоднозначно, 0 не найдено");
}

TEST_F(ConfirmationImportTest, DetailsReplaceResolvedValuesOnlyAndTheSecondImportChangesNothing) {
  // An ADIF import's own grid stays; the resolved zones give way to the report's.
  const std::int64_t id = add("DL1ABC", 14.074, 12, 0, "FT8");
  ASSERT_TRUE(m_file.extras().set(id, "GRIDSQUARE", "JO62"));
  const auto before = m_file.countries().get(id);
  ASSERT_TRUE(before.has_value()) << "the packaged country file is needed";
  ASSERT_NE(before->cqZone, 15);
  const std::string report =
      kLotwHeader +
      lotw("DL1ABC", "20m", "FT8", "1201",
           field("DXCC", "230") + field("CQZ", "15") + field("ITUZ", "28") +
               field("GRIDSQUARE", "JO31") + field("CNTY", "NRW") + field("IOTA", "EU-042"));
  EXPECT_EQ(import(report).confirmed, 1);
  EXPECT_EQ(kept(id, "GRIDSQUARE"), "JO62");
  EXPECT_EQ(kept(id, "CNTY"), "NRW");
  EXPECT_EQ(kept(id, "IOTA"), "EU-042");
  const auto after = m_file.countries().get(id);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->cqZone, 15);
  EXPECT_EQ(after->dxcc, 230);
  EXPECT_EQ(after->fromFile & ContactPlace::kCqZone, ContactPlace::kCqZone);

  const std::string stored = dump();
  const ConfirmationCounts again = import(report);
  EXPECT_EQ(again.already, 1);
  EXPECT_EQ(again.confirmed, 0);
  EXPECT_EQ(dump(), stored);
}

TEST_F(ConfirmationImportTest, EqslInboxMarksTheEqslFields) {
  const std::int64_t id = add("SP9XYZ", 7.074, 18, 30, "FT8");
  const std::string inbox = field("PROGRAMID", "eQSL.cc DownloadInBox") + "<EOH>\n" +
                            field("CALL", "SP9XYZ") + field("QSO_DATE", "20240115") +
                            field("TIME_ON", "1830") + field("BAND", "40M") + field("MODE", "FT8") +
                            field("QSL_SENT", "Y") + field("QSL_SENT_VIA", "E") +
                            field("APP_EQSL_AG", "Y") + field("GRIDSQUARE", "JO90") + "<EOR>\n";
  EXPECT_EQ(import(inbox).confirmed, 1);
  EXPECT_EQ(kept(id, "EQSL_QSL_RCVD"), "Y");
  EXPECT_EQ(kept(id, "EQSL_AG"), "Y");
  EXPECT_EQ(kept(id, "EQSL_QSLRDATE").size(), 8u);
  EXPECT_EQ(kept(id, "LOTW_QSL_RCVD"), "");
  EXPECT_EQ(kept(id, "GRIDSQUARE"), "JO90");
  EXPECT_TRUE(m_lastQsl.empty());
}

TEST_F(ConfirmationImportTest, RecordsThatCannotBeMatchedAreListedAndChangeNothing) {
  add("DL1ABC", 14.074, 12, 0, "FT8");
  const std::string stored = dump();
  const std::string noCall = field("BAND", "20m") + field("MODE", "FT8") +
                             field("QSO_DATE", "20240115") + field("TIME_ON", "1200") +
                             field("QSL_RCVD", "Y") + "<EOR>\n";
  const std::string noDate = field("CALL", "DL1ABC") + field("BAND", "20m") + field("MODE", "FT8") +
                             field("TIME_ON", "1200") + field("QSL_RCVD", "Y") + "<EOR>\n";
  const ConfirmationCounts c =
      import(kLotwHeader + noCall + noDate + lotw("DL1ABC", "", "FT8", "1200") +
             lotw("DL1ABC", "21m", "FT8", "1200") + lotw("DL1ABC", "20m", "FT8", "2460") +
             lotw("DL1ABC", "20m", "FT8", "1299"));
  EXPECT_EQ(c.unmatched, 6);
  EXPECT_EQ(c.notMatchable, 6);
  EXPECT_EQ(c.confirmed, 0);
  EXPECT_EQ(dump(), stored);
  const std::string unmatched = unmatchedText();
  EXPECT_NE(unmatched.find("<BAND:3>21m"), std::string::npos);
  EXPECT_NE(unmatched.find("<TIME_ON:4>2460"), std::string::npos);
}

TEST_F(ConfirmationImportTest, AnHtmlPageOrAnUnreadableFileIsNoReport) {
  add("DL1ABC", 14.074, 12, 0, "FT8");
  const std::string stored = dump();
  const std::string page = m_folder.file("lotwreport.adi");
  std::ofstream(page, std::ios::binary)
      << "<!DOCTYPE html><html><head><title>Logbook of the World</title></head>"
         "<body><p>Username/password incorrect</p></body></html>\n";
  ConfirmationImport run(m_file, m_folder.path());
  EXPECT_EQ(run.start(page).code(), MessageCode::ConfirmNotAReport);
  EXPECT_FALSE(run.step(10));
  EXPECT_TRUE(run.finish().ok());
  EXPECT_TRUE(run.unmatchedPath().empty());

  ConfirmationImport missing(m_file, m_folder.path());
  const std::string none = m_folder.file("none.adi");
  EXPECT_EQ(missing.start(none).text(),
            "Файл " + none + " не открыт: No such file or directory.  Ничего не отмечено.");
  EXPECT_EQ(dump(), stored);
}

TEST_F(ConfirmationImportTest, ContactsOutOfTimeOrderAndAcrossMidnightAreFound) {
  // Row ids out of date order: an older log imported after newer contacts, a contact logged
  // late; the contacts in reach start on the next day after midnight or lie days apart.
  const auto addOn = [this](std::int32_t date, std::string_view call, int hour, int minute) {
    std::int64_t id = 0;
    EXPECT_TRUE(m_file.insert(
        makeContact(
            {.date = date, .band = 14.074, .radio = call, .uts = timeFromClock(hour, minute)}),
        &id));
    EXPECT_TRUE(m_file.extras().set(id, "MODE", "FT8"));
    return id;
  };
  const std::int32_t day = theDay();
  const std::int64_t later = addOn(day + 30, "W1AW", 12, 0);
  const std::int64_t afterMidnight = addOn(day + 1, "DL1ABC", 0, 10);
  for (int i = 0; i < 20; ++i) addOn(day + 2 + i, "DL1ABC", 12, 0);  // the same call, other days
  const std::int64_t older = addOn(day - 400, "W1AW", 8, 0);
  const ConfirmationCounts c =
      import(kLotwHeader + lotw("DL1ABC", "20m", "FT8", "2350") +  // 15 January 23:50
             field("CALL", "W1AW") + field("BAND", "20m") + field("MODE", "FT8") +
             field("QSO_DATE", adifDateText(day - 400)) + field("TIME_ON", "0805") +
             field("QSL_RCVD", "Y") + "<EOR>\n" + field("CALL", "W1AW") + field("BAND", "20m") +
             field("MODE", "FT8") + field("QSO_DATE", adifDateText(day + 30)) +
             field("TIME_ON", "1155") + field("QSL_RCVD", "Y") + "<EOR>\n");
  EXPECT_EQ(c.confirmed, 3);
  EXPECT_EQ(c.unmatched, 0);
  for (const std::int64_t id : {afterMidnight, older, later}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(kept(id, "LOTW_QSL_RCVD"), "Y");
    // The mark is the contact's LoTW confirmation for the awards and the new-one status.
    SqliteStatement bits(m_file.connection(), "SELECT qsl FROM jurnal_country WHERE contact = ?1");
    bits.bind(1, id);
    ASSERT_EQ(bits.step(), SQLITE_ROW);
    EXPECT_EQ(bits.int64(0), 2);
  }
  EXPECT_EQ(kept(afterMidnight + 1, "LOTW_QSL_RCVD"), "");
}

TEST_F(ConfirmationImportTest, AContactLoggedElsewhereDuringTheRunIsFoundInTheNextSlice) {
  // The days' row spans are kept from slice to slice; a contact another window logs on a day
  // already read must still be in reach of the records after it.
  add("DL1ABC", 14.074, 10, 0, "FT8");
  const std::string path = m_folder.file("report.adi");
  std::ofstream(path, std::ios::binary)
      << kLotwHeader + lotw("DL1ABC", "20m", "FT8", "1000") + lotw("W1AW", "20m", "FT8", "1200");
  ConfirmationImport run(m_file, m_folder.path());
  ASSERT_TRUE(run.start(path).ok());
  ASSERT_TRUE(run.step(1));  // DL1ABC matched: 15 January's span read
  std::int64_t late = 0;
  {
    JurnalFile other(m_folder.path());
    ASSERT_EQ(other.open(OpenMode::ReadWrite), OpenOutcome::Ok);
    ASSERT_TRUE(other.insert(
        makeContact(
            {.date = theDay(), .band = 14.074, .radio = "W1AW", .uts = timeFromClock(12, 0)}),
        &late));
  }
  while (run.step(1)) {
  }
  ASSERT_TRUE(run.failure().ok()) << run.failure().text();
  EXPECT_TRUE(run.finish().ok());
  EXPECT_EQ(run.counts().confirmed, 2);
  EXPECT_EQ(run.counts().unmatched, 0);
  EXPECT_EQ(kept(late, "LOTW_QSL_RCVD"), "Y");
}

TEST(ModeGroupTest, GroupsOfModes) {
  EXPECT_EQ(modeGroupOf("cw"), ModeGroup::Cw);
  EXPECT_EQ(modeGroupOf("SSB"), ModeGroup::Phone);
  EXPECT_EQ(modeGroupOf("USB"), ModeGroup::Phone);
  EXPECT_EQ(modeGroupOf("FM"), ModeGroup::Phone);
  EXPECT_EQ(modeGroupOf("FT8"), ModeGroup::Data);
  EXPECT_EQ(modeGroupOf("MFSK"), ModeGroup::Data);
  EXPECT_EQ(modeGroupOf(""), ModeGroup::Unknown);
}

}  // namespace
