// The contacts not yet sent to LoTW as the file TrustedQSL signs: which contacts go, what a
// record carries, and which contacts are marked once the upload succeeded (not those added,
// changed or removed meanwhile).
#include <gtest/gtest.h>

#include <string>

#include "core/confirm/lotwbatch.h"
#include "core/daytime.h"
#include "core/files/jurnalfile.h"
#include "openedfiletest.h"

using namespace jurnal;
using namespace jurnal::testing;

namespace {

class LotwBatchTest : public OpenedFileTest<JurnalFile> {
 protected:
  std::int64_t add(const test::Contact& c, std::string_view mode) {
    std::int64_t id = 0;
    EXPECT_TRUE(m_file.insert(makeContact(c), &id));
    if (!mode.empty()) {
      EXPECT_TRUE(m_file.extras().set(id, "MODE", mode));
    }
    return id;
  }
  std::int64_t add(std::string_view call, std::string_view mode) {
    return add({.date = dateFromCalendar(2024, 1, 15),
                .band = 14.074,
                .radio = call,
                .uts = timeFromClock(12, 30)},
               mode);
  }
  // The whole batch, collected in slices of two.
  void collect(LotwBatch& batch) {
    ASSERT_TRUE(batch.start());
    while (batch.step(2)) {
    }
    ASSERT_TRUE(batch.failure().ok()) << batch.failure().text();
  }
  std::string kept(std::int64_t id, std::string_view name) { return m_file.extras().get(id, name); }
};

TEST_F(LotwBatchTest, HoldsTheUnsentContactsWithTheSignedFieldsOnly) {
  add({.date = dateFromCalendar(2024, 1, 15),
       .band = 7.012,
       .radio = "ua9abc",
       .qth = "Омск",
       .remarks = "tnx fer qso",
       .operatorName = "Иван",
       .uts = timeFromClock(9, 5),
       .rss = "599",
       .rsr = "579"},
      "");  // mode from the reports: CW
  const std::int64_t sent = add("DL1SENT", "FT8");
  ASSERT_TRUE(m_file.extras().set(sent, "LOTW_QSL_SENT", "Y"));
  const std::int64_t requeued = add("DL2AGAIN", "SSB");
  ASSERT_TRUE(m_file.extras().set(requeued, "LOTW_QSL_SENT", "R"));  // requested again: goes
  const std::int64_t ignored = add("DL7IGNORE", "CW");
  ASSERT_TRUE(m_file.extras().set(ignored, "LOTW_QSL_SENT", "I"));  // kept out by the operator
  add("DL3NOMODE", "");                                             // no mode, no reports
  add("", "FT8");                                                   // no callsign
  add({.date = dateFromCalendar(2024, 1, 15), .band = 14.074, .radio = "DL4NOTIME"}, "FT8");
  add({.date = dateFromCalendar(2024, 1, 15), .radio = "DL5NOBAND", .uts = 100}, "FT8");
  add("DL6FT4", "FT4");

  LotwBatch batch(m_file, "9.9");
  collect(batch);
  EXPECT_EQ(batch.count(), 3);
  EXPECT_EQ(batch.skipped(), 4);
  const std::string& adif = batch.adif();
  EXPECT_NE(adif.find("<PROGRAMVERSION:3>9.9"), std::string::npos) << adif;
  EXPECT_NE(adif.find("<EOH>"), std::string::npos);
  EXPECT_NE(adif.find("<CALL:6>UA9ABC<QSO_DATE:8>20240115<TIME_ON:4>0905<BAND:3>40m<MODE:2>CW"
                      "<FREQ:5>7.012<EOR>"),
            std::string::npos)
      << adif;
  EXPECT_NE(adif.find("<CALL:8>DL2AGAIN"), std::string::npos);
  EXPECT_NE(adif.find("<CALL:6>DL6FT4<QSO_DATE:8>20240115<TIME_ON:4>1230<BAND:3>20m<MODE:3>FT4"),
            std::string::npos)
      << adif;
  for (const char* absent : {"DL1SENT", "DL7IGNORE", "DL3NOMODE", "DL4NOTIME", "DL5NOBAND",
                             "<CALL:0>", "QTH", "NAME", "COMMENT", "RST_", "QSL_"})
    EXPECT_EQ(adif.find(absent), std::string::npos) << absent << "\n" << adif;
}

TEST_F(LotwBatchTest, MarksOnlyTheContactsAsTheyWereSent) {
  const std::int64_t kept1 = add("R1AA", "CW");
  const std::int64_t kept2 = add("R2BB", "CW");
  const std::int64_t changed = add("R3CC", "CW");
  const std::int64_t removed = add("R4DD", "CW");
  LotwBatch batch(m_file, "1");
  collect(batch);
  ASSERT_EQ(batch.count(), 4);

  // While tqsl runs: a new contact, a callsign corrected, a contact removed.
  const std::int64_t added = add("R5EE", "CW");
  JurnalRecord r = *m_file.fetch(changed);
  setField(r.radio, "R3CD");
  ASSERT_TRUE(m_file.update(changed, r));
  ASSERT_TRUE(m_file.remove(removed));

  // One contact a slice, each its own transaction.
  while (batch.markStep("20261213", 1)) {
  }
  ASSERT_TRUE(batch.markFailure().ok()) << batch.markFailure().text();
  const LotwMarks& marks = batch.marks();
  EXPECT_EQ(marks.marked, 2);
  EXPECT_EQ(marks.changed, 1);
  EXPECT_EQ(marks.gone, 1);
  for (std::int64_t id : {kept1, kept2}) {
    EXPECT_EQ(kept(id, "LOTW_QSL_SENT"), "Y") << id;
    EXPECT_EQ(kept(id, "LOTW_QSLSDATE"), "20261213") << id;
  }
  for (std::int64_t id : {changed, added}) EXPECT_EQ(kept(id, "LOTW_QSL_SENT"), "") << id;
  EXPECT_EQ(kept(removed, "LOTW_QSL_SENT"), "");  // no field left behind for a removed contact

  // The next upload takes what was not marked, and only that.
  LotwBatch next(m_file, "1");
  collect(next);
  EXPECT_EQ(next.count(), 2);
  EXPECT_NE(next.adif().find("R3CD"), std::string::npos);
  EXPECT_NE(next.adif().find("R5EE"), std::string::npos);
  EXPECT_EQ(next.adif().find("R1AA"), std::string::npos);
}

TEST_F(LotwBatchTest, AnEmptyLogOrAWholeSentLogGivesNothing) {
  LotwBatch empty(m_file, "1");
  collect(empty);
  EXPECT_EQ(empty.count(), 0);
  LotwMarks marks;
  EXPECT_TRUE(empty.markSent("20261213", marks));
  EXPECT_EQ(marks.marked, 0);

  const std::int64_t id = add("R1AA", "CW");
  ASSERT_TRUE(m_file.extras().set(id, "LOTW_QSL_SENT", " y "));
  LotwBatch sent(m_file, "1");
  collect(sent);
  EXPECT_EQ(sent.count(), 0);
  EXPECT_EQ(sent.skipped(), 0);
}

}  // namespace
