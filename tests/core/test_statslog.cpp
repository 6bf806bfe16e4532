// The statistics of the log: the numbers behind every chart for a small table of contacts, a
// period and the confirmation rule, the empty log, contacts not resolved yet, and following
// changed contacts by the change notes of the log's connections instead of reading it again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/daytime.h"
#include "core/files/contactchanges.h"
#include "core/files/jurnalfile.h"
#include "core/knowledge/countrybook.h"
#include "core/sqlite/sqlitedb.h"
#include "core/stats/statslog.h"
#include "countrylogtest.h"
#include "storagetestsupport.h"

using namespace jurnal;
using namespace jurnal::testing;

namespace {

using Counts = std::vector<std::pair<std::string, std::int64_t>>;

Counts counts(const std::vector<StatsCount>& rows) {
  Counts out;
  for (const StatsCount& r : rows) out.emplace_back(r.key, r.contacts);
  return out;
}

class StatsLogTest : public CountryLogTest {
 protected:
  std::int64_t add(std::string_view call, std::int32_t date, double mhz, std::string_view mode = {},
                   std::string_view qsl = {}) {
    std::int64_t id = 0;
    EXPECT_TRUE(m_file.insert(
        test::makeContact({.date = date, .band = mhz, .radio = call, .qslRes = qsl}), &id));
    if (!mode.empty()) {
      EXPECT_TRUE(m_file.extras().set(id, "MODE", mode));
    }
    return id;
  }
  void exec(const std::string& sql) {
    EXPECT_EQ(sqlite3_exec(m_file.connection(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sql;
  }
  // The table of contacts the counting cases share.
  void addTable() {
    add("DL1ABC", dateFromCalendar(2023, 1, 15), 14.074, "CW", "#");  // paper QSL
    add("JA1XYZ", dateFromCalendar(2023, 3, 2), 7.074, "FT8");
    add("DL2XX", dateFromCalendar(2024, 2, 10), 14.2, "SSB");
    m_lotw = add("UA0ABC", dateFromCalendar(2024, 2, 20), 21.1);
    exec("UPDATE jurnal_country SET qsl = 2 WHERE contact = " + std::to_string(m_lotw));
    add("DL1ABC/MM", dateFromCalendar(2024, 5, 1), 14.0);  // no entity
    add("W1AW", 0, 3.5);                                   // no date
    add("R2DX", dateFromCalendar(2024, 5, 3), 0);          // no frequency
  }
  StatsTotals load(const StatsFilter& filter = {}) {
    StatsLog log;
    EXPECT_TRUE(log.load(m_file.connection()));
    return log.totals(filter);
  }

  std::int64_t m_lotw = 0;
};

TEST_F(StatsLogTest, EveryChartOfASmallLog) {
  addTable();
  const StatsTotals t = load();
  EXPECT_EQ(t.contacts, 7);
  EXPECT_EQ(t.confirmed, 2);  // the paper card and LoTW count by default
  EXPECT_EQ(counts(t.years), (Counts{{"2023", 2}, {"2024", 4}}));
  ASSERT_EQ(t.months.size(), 17u);  // 2023-01 .. 2024-05, empty months included
  EXPECT_EQ(
      counts({t.months[0], t.months[1], t.months[2], t.months[13], t.months[16]}),
      (Counts{{"2023-01", 1}, {"2023-02", 0}, {"2023-03", 1}, {"2024-02", 2}, {"2024-05", 2}}));
  EXPECT_EQ(counts(t.bands), (Counts{{"80m", 1}, {"40m", 1}, {"20m", 3}, {"15m", 1}, {"", 1}}));
  EXPECT_EQ(t.bands[2].confirmed, 1);
  EXPECT_EQ(t.bands[3].confirmed, 1);
  EXPECT_EQ(counts(t.modes), (Counts{{"CW", 1}, {"FT8", 1}, {"SSB", 1}, {"", 4}}));
  EXPECT_EQ(
      counts(t.continents),
      (Counts{
          {"AF", 0}, {"AN", 0}, {"AS", 2}, {"EU", 3}, {"NA", 1}, {"OC", 0}, {"SA", 0}, {"", 1}}));
  // Germany, Japan, Asiatic and European Russia, the USA; the undated W1AW counts from the start.
  EXPECT_EQ(t.dxccWorked, 5);
  EXPECT_EQ(t.dxccConfirmed, 2);
  ASSERT_EQ(t.dxcc.size(), 17u);
  EXPECT_EQ(t.dxcc.front(), (StatsDxccPoint{2023, 1, 2, 1}));
  EXPECT_EQ(t.dxcc[2], (StatsDxccPoint{2023, 3, 3, 1}));
  EXPECT_EQ(t.dxcc[13], (StatsDxccPoint{2024, 2, 4, 2}));
  EXPECT_EQ(t.dxcc.back(), (StatsDxccPoint{2024, 5, 5, 2}));
}

TEST_F(StatsLogTest, PeriodRuleAndDeletedEntities) {
  addTable();
  // A contact with a deleted entity (the German Democratic Republic) is a contact, not an entity.
  const std::int64_t old = add("DM2ABC", dateFromCalendar(2024, 6, 1), 14.1);
  exec("UPDATE jurnal_country SET dxcc = 229, qsl = 4 WHERE contact = " + std::to_string(old));
  ASSERT_EQ(entityNameRussian(229), nullptr);

  StatsFilter in2024{.from = dateFromCalendar(2024, 1, 1), .to = dateFromCalendar(2024, 12, 31)};
  StatsTotals t = load(in2024);
  EXPECT_EQ(t.contacts, 5);  // the undated contact is in no period
  EXPECT_EQ(counts(t.years), (Counts{{"2024", 5}}));
  EXPECT_EQ(t.months.front().key, "2024-02");
  EXPECT_EQ(t.dxccWorked, 3);  // Germany, Asiatic and European Russia
  EXPECT_EQ(t.confirmed, 1);   // eQSL does not count unless the operator says so

  in2024.rule.eqslCounts = true;
  t = load(in2024);
  EXPECT_EQ(t.confirmed, 2);
  EXPECT_EQ(t.dxccConfirmed, 1);  // the deleted entity's card counts as a card only

  const StatsTotals open = load({.from = dateFromCalendar(2024, 5, 2)});
  EXPECT_EQ(counts(open.years), (Counts{{"2024", 2}}));
}

TEST_F(StatsLogTest, EmptyLogAndContactsNotResolved) {
  StatsTotals t = load();
  EXPECT_EQ(t.contacts, 0);
  EXPECT_TRUE(t.years.empty());
  EXPECT_TRUE(t.months.empty());
  EXPECT_TRUE(t.bands.empty());
  EXPECT_TRUE(t.dxcc.empty());
  EXPECT_EQ(counts(t.continents),
            (Counts{{"AF", 0}, {"AN", 0}, {"AS", 0}, {"EU", 0}, {"NA", 0}, {"OC", 0}, {"SA", 0}}));

  // A log written without a country file: the band still comes from the frequency.
  add("DL1ABC", dateFromCalendar(2023, 1, 15), 14.074);
  add("JA1XYZ", dateFromCalendar(2023, 1, 16), 7.074);
  exec("DROP TABLE jurnal_country");
  m_file.countries().refresh();
  t = load();
  EXPECT_EQ(counts(t.bands), (Counts{{"40m", 1}, {"20m", 1}}));
  EXPECT_EQ(counts(t.continents).back(), (std::pair<std::string, std::int64_t>{"", 2}));
  EXPECT_EQ(t.dxccWorked, 0);
}

// Saved, changed and removed contacts followed one by one give what reading the log again
// gives; a rolled-back change is no change; a load too large to note says so.
TEST_F(StatsLogTest, ChangesFollowedContactByContact) {
  addTable();
  StatsLog log;
  ASSERT_TRUE(log.load(m_file.connection()));
  std::uint64_t seq = ContactChanges::shared().sequence();
  std::vector<std::int64_t> ids;

  const std::int64_t added = add("VK2ABC", dateFromCalendar(2025, 7, 1), 28.4, "SSB", "#");
  JurnalRecord rec = *m_file.fetch(m_lotw);
  rec.band = 50.1;
  setField(rec.radio, "ZS1ABC");
  ASSERT_TRUE(m_file.update(m_lotw, rec));
  ASSERT_TRUE(m_file.remove(1));
  ASSERT_TRUE(ContactChanges::shared().since(seq, ids, seq));
  EXPECT_NE(std::find(ids.begin(), ids.end(), added), ids.end());
  ASSERT_TRUE(log.refresh(m_file.connection(), ids));
  const StatsTotals followed = log.totals({});
  const StatsTotals read = load();
  EXPECT_EQ(followed.contacts, 7);
  EXPECT_EQ(counts(followed.bands), counts(read.bands));
  EXPECT_EQ(counts(followed.bands),
            (Counts{{"80m", 1}, {"40m", 1}, {"20m", 2}, {"10m", 1}, {"6m", 1}, {"", 1}}));
  EXPECT_EQ(counts(followed.continents), counts(read.continents));
  EXPECT_EQ(counts(followed.modes), counts(read.modes));
  EXPECT_EQ(followed.dxcc, read.dxcc);
  // DL1ABC's card went with it, VK2ABC's came, and the LoTW mark stays with the contact whose
  // callsign was changed.
  EXPECT_EQ(followed.confirmed, 2);
  EXPECT_EQ(read.confirmed, 2);

  ASSERT_TRUE(m_file.begin());
  add("OH1ABC", dateFromCalendar(2025, 8, 1), 14.0);
  ASSERT_TRUE(m_file.rollback());
  ASSERT_TRUE(ContactChanges::shared().since(seq, ids, seq));
  EXPECT_TRUE(ids.empty());

  ASSERT_TRUE(m_file.begin());
  for (std::size_t i = 0; i <= ContactChanges::kLargest; ++i)
    add("OH1ABC", dateFromCalendar(2025, 8, 1), 14.0);
  ASSERT_TRUE(m_file.commit());
  EXPECT_FALSE(ContactChanges::shared().since(seq, ids, seq));
}

}  // namespace
