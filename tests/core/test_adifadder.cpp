// Adding ADIF records to the log: failures counted and the rest added, duplicates skipped by
// callsign (or none), date, band, minute and mode, the fields the record has no place for kept with
// the contact and removed with it, kept through a change of the contact.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "core/adif/adifadder.h"
#include "core/adif/adireader.h"
#include "core/files/jurnalfile.h"
#include "core/text/fixedtext.h"
#include "openedfiletest.h"

using namespace jurnal;
using namespace jurnal::testing;

namespace {

using AdifAdderTest = OpenedFileTest<JurnalFile>;

TEST_F(AdifAdderTest, CountsAddedDuplicatesAndFailures) {
  // Added; the same minute by band alone; another band: added; another mode: added; neither
  // CALL nor QSO_DATE; the next minute without a mode: added; no QSO_DATE.
  const auto records = parseAdi(
      "<CALL:4>UA3A<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:6>14.074<MODE:3>FT8<EOR>\n"
      "<CALL:4>ua3a<QSO_DATE:8>20240115<TIME_ON:6>130559<BAND:3>20M<MODE:3>FT8<EOR>\n"
      "<CALL:4>UA3A<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:5>7.074<EOR>\n"
      "<CALL:4>UA3A<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:6>14.074<MODE:2>CW<EOR>\n"
      "<TIME_ON:4>1305<NAME:4>Ivan<EOR>\n"
      "<CALL:4>UA3A<QSO_DATE:8>20240115<TIME_ON:4>1306<FREQ:6>14.074<EOR>\n"
      "<CALL:4>UA3B<TIME_ON:4>1305<EOR>\n");
  const AdifAddResult r = addAdifRecords(m_file, records);
  EXPECT_EQ(r.added, 4u);
  EXPECT_EQ(r.duplicates, 1u);
  EXPECT_EQ(r.failed, 2u);
  EXPECT_EQ(r.firstFailedRecord, 5u);
  EXPECT_NE(r.firstFailure.text().find("CALL"), std::string::npos);
  EXPECT_EQ(m_file.count(), 4);
  // Importing the same again adds nothing: a mode missing on one side does not tell them apart.
  const AdifAddResult again = addAdifRecords(m_file, records);
  EXPECT_EQ(again.added, 0u);
  EXPECT_EQ(again.duplicates, 5u);
}

TEST_F(AdifAdderTest, ContactsWithoutACallsignAreAddedOnceEach) {
  // The log allows a contact without a callsign: added, and told apart from one with a callsign
  // and from each other by date, band, minute and mode as any contact.
  const auto records = parseAdi(
      "<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:6>14.074<EOR>\n"
      "<QSO_DATE:8>20240115<TIME_ON:6>130530<BAND:3>20m<EOR>\n"
      "<QSO_DATE:8>20240115<TIME_ON:4>1306<FREQ:6>14.074<EOR>\n"
      "<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:5>7.074<EOR>\n"
      "<QSO_DATE:8>20240116<TIME_ON:4>1305<FREQ:6>14.074<EOR>\n"
      "<CALL:4>UA3A<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:6>14.074<EOR>\n");
  const AdifAddResult r = addAdifRecords(m_file, records);
  EXPECT_EQ(r.added, 5u);
  EXPECT_EQ(r.duplicates, 1u);
  EXPECT_EQ(r.failed, 0u) << r.firstFailure.text();
  const AdifAddResult again = addAdifRecords(m_file, records);
  EXPECT_EQ(again.added, 0u);
  EXPECT_EQ(again.duplicates, 6u);
  EXPECT_EQ(m_file.count(), 5);
  // The same during a load into an empty log without its keys.
  TempFolder other;
  JurnalFile empty{other.path()};
  ASSERT_TRUE(empty.create());
  ASSERT_EQ(empty.open(OpenMode::ReadWrite), OpenOutcome::Ok);
  ASSERT_TRUE(empty.beginBulkLoad(0, AdifAdder::loadKey()));
  ASSERT_TRUE(empty.begin());
  AdifAdder adder(empty);
  adder.setLoadingEmptyLog(true);
  Result why;
  int added = 0;
  for (const AdifRecord& record : records)
    added += adder.add(record, why) == AdifAdder::Outcome::Added;
  EXPECT_EQ(added, 5);
  ASSERT_TRUE(empty.commit());
  ASSERT_TRUE(empty.endBulkLoad());
  EXPECT_EQ(empty.count(), 5);
}

TEST_F(AdifAdderTest, AFileWithManyContactsOfOneDateTwiceAddsEachOnce) {
  // 600 contacts of one date, one a minute, then the same 600 again in the same file (callsign
  // in lower case the second time): more than the adder keeps unmerged.
  std::string once, again;
  for (int i = 0; i < 600; ++i) {
    char time[5];
    std::snprintf(time, sizeof time, "%02d%02d", i / 60, i % 60);
    const std::string call = "UA" + std::to_string(1000 + i % 7);
    std::string lower = call;
    lower[0] = 'u';
    lower[1] = 'a';
    const std::string tail =
        "<QSO_DATE:8>20240115<TIME_ON:4>" + std::string(time) + "<FREQ:6>14.074<MODE:2>CW<EOR>\n";
    once.append("<CALL:6>").append(call).append(tail);
    again.append("<CALL:6>").append(lower).append(tail);
  }
  const AdifAddResult r = addAdifRecords(m_file, parseAdi(once + again));
  EXPECT_EQ(r.added, 600u);
  EXPECT_EQ(r.duplicates, 600u);
  EXPECT_EQ(m_file.count(), 600);
}

TEST_F(AdifAdderTest, KeptFieldsFollowTheContact) {
  std::int64_t id = 0;
  AdifAdder adder(m_file);
  Result why;
  const auto records = parseAdi(
      "<CALL:4>UA3A<QSO_DATE:8>20240115<MODE:3>FT8<GRIDSQUARE:4>KO85<APP_OTHER_X:1>y<EOR>");
  ASSERT_EQ(adder.add(records.at(0), why, &id), AdifAdder::Outcome::Added) << why.text();
  EXPECT_EQ(m_file.extras().get(id, "mode"), "FT8");
  EXPECT_EQ(m_file.extras().get(id, "GRIDSQUARE"), "KO85");
  EXPECT_EQ(m_file.extras().get(id, "APP_OTHER_X"), "y");
  // A change of the contact keeps them; its removal removes them.
  JurnalRecord rec = *m_file.fetch(id);
  setField(rec.qth, "Moskva");
  ASSERT_TRUE(m_file.update(id, rec));
  EXPECT_EQ(m_file.extras().get(id, "MODE"), "FT8");
  ASSERT_TRUE(m_file.remove(id));
  AdifRecord left;
  EXPECT_FALSE(m_file.extras().getAll(id, left));
  // A new contact that gets the same row id starts without them.
  std::int64_t again = 0;
  ASSERT_TRUE(m_file.insert(rec, &again));
  EXPECT_EQ(m_file.extras().get(again, "GRIDSQUARE"), "");
}

// Control characters (a NUL cut the callsign where it was shown) become blanks in every text
// of the contact, as the imports and the digital-mode program's contacts store it.
TEST_F(AdifAdderTest, ControlCharactersInTextsBecomeBlanks) {
  using namespace std::string_view_literals;
  const auto records = parseAdi(
      "<CALL:6>UA\0AAA<QSO_DATE:8>20240115<NAME:4>Iv\tn<QTH:5>Om\x1Ask<COMMENT:4>a\r\nb<EOR>"
      "<CALL:4>UA3B<QSO_DATE:8>20240115<NAME:4>Ivan<EOR>"sv);
  ASSERT_EQ(records.size(), 2u);
  AdifAdder adder(m_file);
  Result why;
  std::int64_t id = 0;
  ASSERT_EQ(adder.add(records[0], why, &id), AdifAdder::Outcome::Added) << why.text();
  EXPECT_TRUE(adder.controlsReplaced());
  const JurnalRecord rec = *m_file.fetch(id);
  EXPECT_EQ(fieldText(rec.radio), "UA AAA");
  EXPECT_EQ(fieldText(rec.operatorName), "Iv n");
  EXPECT_EQ(fieldText(rec.qth), "Om sk");
  EXPECT_EQ(fieldText(rec.remarks), "a  b");
  ASSERT_EQ(adder.add(records[1], why), AdifAdder::Outcome::Added) << why.text();
  EXPECT_FALSE(adder.controlsReplaced());
}

TEST_F(AdifAdderTest, DuplicatesWithinALoadWithoutKeys) {
  // Fields left by a contact another program removed must not reach the loaded contacts.
  ASSERT_TRUE(m_file.extras().set(1, "MODE", "CW"));
  ASSERT_TRUE(m_file.beginBulkLoad(0, AdifAdder::loadKey()));
  ASSERT_TRUE(m_file.begin());
  AdifAdder adder(m_file);
  adder.setLoadingEmptyLog(true);
  Result why;
  const auto records = parseAdi(
      "<CALL:4>UA3A<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:6>14.074<EOR>"
      "<CALL:4>Ua3a<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:6>14.200<EOR>"
      "<CALL:4>UA3A<QSO_DATE:8>20240116<TIME_ON:4>1305<FREQ:6>14.074<EOR>");
  EXPECT_EQ(adder.add(records[0], why), AdifAdder::Outcome::Added) << why.text();
  EXPECT_EQ(adder.add(records[1], why), AdifAdder::Outcome::Duplicate);
  EXPECT_EQ(adder.add(records[2], why), AdifAdder::Outcome::Added);
  ASSERT_TRUE(m_file.endBulkLoad());
  EXPECT_EQ(m_file.count(), 2);
  EXPECT_EQ(m_file.extras().get(1, "MODE"), "");
}

TEST_F(AdifAdderTest, SeesWhatOthersWroteOnADateItHasRead) {
  // The first record makes the adder read 2024-01-15; then the contact of the second record
  // reaches the log some other way, and the second record must be found a duplicate of it.
  const auto records = parseAdi(
      "<CALL:4>UA3A<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:6>14.074<EOR>"
      "<CALL:4>UA3B<QSO_DATE:8>20240115<TIME_ON:6>140010<FREQ:6>14.074<MODE:2>CW<EOR>");
  AdifContact b;
  Result why;
  ASSERT_TRUE(adifToContact(records.at(1), b, why)) << why.text();
  JurnalRecord lower = b.rec;
  setField(lower.radio, "ua3b");
  JurnalRecord dayBefore = b.rec;
  dayBefore.date = adifDate("20240114");
  struct Case {
    const char* name;
    std::function<void(JurnalFile&, std::int64_t&)> before, during;
  };
  const auto nothing = [](JurnalFile&, std::int64_t&) {};
  std::string where;  // the folder of the case's log
  const Case cases[] = {
      {"added through the same file", nothing,
       [&](JurnalFile& log, std::int64_t&) { ASSERT_TRUE(log.insert(b.rec)); }},
      {"added through another connection", nothing,
       [&](JurnalFile&, std::int64_t&) {
         JurnalFile other(where);
         ASSERT_EQ(other.open(OpenMode::ReadWrite), OpenOutcome::Ok) << other.lastError().text();
         ASSERT_TRUE(other.insert(b.rec));
       }},
      {"another date's contact changed into it",
       [&](JurnalFile& log, std::int64_t& id) { ASSERT_TRUE(log.insert(dayBefore, &id)); },
       [&](JurnalFile& log, std::int64_t& id) { ASSERT_TRUE(log.update(id, b.rec)); }},
      {"in the log before, callsign in lower case",
       [&](JurnalFile& log, std::int64_t&) { ASSERT_TRUE(log.insert(lower)); }, nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder f;
    where = f.path();
    JurnalFile log{where};
    ASSERT_TRUE(log.create()) << log.lastError().text();
    ASSERT_EQ(log.open(OpenMode::ReadWrite), OpenOutcome::Ok) << log.lastError().text();
    std::int64_t id = 0;
    c.before(log, id);
    AdifAdder adder(log);
    ASSERT_EQ(adder.add(records[0], why), AdifAdder::Outcome::Added) << why.text();
    c.during(log, id);
    EXPECT_EQ(adder.add(records[1], why), AdifAdder::Outcome::Duplicate);
    EXPECT_EQ(log.count(), 2);
  }
}

}  // namespace
