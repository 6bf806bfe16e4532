// Every contact's place (entity, zones, continent, prefix) stored beside it: written on every way
// in (a plain insert as the form, the text import and the station's log store make it, the
// generator, the ADIF import with the file's own values kept), following changes and removals,
// a log made before resolved once in slices that may stop anywhere, the whole log resolved again
// with the file's values kept, the paper, LoTW and eQSL confirmations kept in step as bits, and
// the worked/new-one status read from it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/adif/adifadder.h"
#include "core/adif/adireader.h"
#include "core/confirm/confirmrule.h"
#include "core/files/countryresolution.h"
#include "core/files/generator.h"
#include "core/files/jurnalfile.h"
#include "core/files/workedstatus.h"
#include "core/files/workedsummary.h"
#include "core/knowledge/countrybook.h"
#include "core/sqlite/sqlitedb.h"
#include "countrylogtest.h"
#include "storagetestsupport.h"

using namespace jurnal;
using namespace jurnal::testing;

namespace {

// ADIF entity numbers of the calls the cases use; stable in every country file.
constexpr int kGermany = 230, kJapan = 339, kEuropeanRussia = 54, kUsa = 291, kFrance = 227;

class ContactCountriesTest : public CountryLogTest {
 protected:
  std::int64_t add(std::string_view call, double mhz = 14.074, std::string_view qsl = {}) {
    std::int64_t id = 0;
    EXPECT_TRUE(m_file.insert(
        makeContact({.date = 740000, .band = mhz, .radio = call, .qslRes = qsl}), &id));
    return id;
  }
  std::int64_t query(const std::string& sql) {
    SqliteStatement st(m_file.connection(), sql);
    return st.step() == SQLITE_ROW ? st.int64(0) : -1;
  }
  std::string text(const std::string& sql) {
    SqliteStatement st(m_file.connection(), sql);
    return st.step() == SQLITE_ROW ? std::string(st.text(0)) : std::string("<none>");
  }
  // The log as an older version leaves it: contacts without places.
  void forgetPlaces() {
    m_file.close();
    {
      SqliteDb db;
      ASSERT_EQ(db.open(m_folder.file("JURNAL.db"), false, false), SQLITE_OK);
      ASSERT_TRUE(db.exec("DROP TABLE jurnal_country;"));
    }
    ASSERT_EQ(m_file.open(OpenMode::ReadWrite), OpenOutcome::Ok) << m_file.lastError().text();
  }

  // The summary the new-one questions read, and what it must say: jurnal_country grouped.
  std::string summary(const char* sql) {
    SqliteStatement st(m_file.connection(), sql);
    std::string out;
    while (st.step() == SQLITE_ROW)
      for (int c = 0; c < 5; ++c) out += std::string(st.text(c)) + (c < 4 ? "|" : "\n");
    return out;
  }
  void expectSummaryHolds() {
    EXPECT_EQ(summary("SELECT dxcc, band, mode, qsl, contacts FROM jurnal_seen"
                      " ORDER BY 1, 2, 3, 4"),
              summary("SELECT dxcc, band, mode, qsl, count(*) FROM jurnal_country"
                      " GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4"));
  }
};

TEST_F(ContactCountriesTest, EveryWayInStoresThePlace) {
  // A plain insert: the form's save, the text import and the station's log store come this way.
  const std::int64_t dl = add("dl1abc");
  std::optional<ContactPlace> p = m_file.countries().get(dl);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->dxcc, kGermany);
  EXPECT_EQ(p->cqZone, 14);
  EXPECT_EQ(p->ituZone, 28);
  EXPECT_EQ(p->continent, "EU");
  EXPECT_EQ(p->wpx, "DL1");
  EXPECT_EQ(p->fromFile, 0u);
  EXPECT_EQ(text("SELECT band FROM jurnal_country WHERE contact = " + std::to_string(dl)), "20m");

  // The ADIF import: what the file says stays as it came, what it leaves out is resolved; a
  // value that is no value stays a kept field as before.
  const auto records = parseAdi(
      "<CALL:6>JA1XYZ<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:5>7.074<MODE:3>FT8"
      "<CQZ:2>26<PFX:3>JA9<EOR>\n"
      "<CALL:9>UA3ABC/MM<QSO_DATE:8>20240115<TIME_ON:4>1306<FREQ:5>7.074<DXCC:1>0<EOR>\n"
      "<CALL:5>F5ABC<QSO_DATE:8>20240115<TIME_ON:4>1307<FREQ:5>7.074<ITUZ:3>abc<EOR>\n");
  ASSERT_EQ(addAdifRecords(m_file, records).added, 3u);
  p = m_file.countries().get(dl + 1);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->dxcc, kJapan);
  EXPECT_EQ(p->cqZone, 26);  // the file's, not the call's 25
  EXPECT_EQ(p->ituZone, 45);
  EXPECT_EQ(p->wpx, "JA9");
  EXPECT_EQ(p->fromFile, ContactPlace::kCqZone | ContactPlace::kWpx);
  EXPECT_EQ(text("SELECT mode FROM jurnal_country WHERE contact = " + std::to_string(dl + 1)),
            "FT8");
  p = m_file.countries().get(dl + 2);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->dxcc, 0);  // the file's "no entity" stands
  EXPECT_EQ(p->fromFile & ContactPlace::kDxcc, ContactPlace::kDxcc);
  EXPECT_EQ(m_file.extras().get(dl + 1, "CQZ"), "");  // not kept twice
  EXPECT_EQ(m_file.extras().get(dl + 3, "ITUZ"), "abc");
  EXPECT_EQ(m_file.countries().get(dl + 3)->dxcc, kFrance);

  // The generator: every contact it makes has its place.
  ASSERT_TRUE(Generator::generate(m_file, 500, 7, 740000));
  EXPECT_EQ(query("SELECT count(*) FROM jurnal"), 504);
  EXPECT_EQ(query("SELECT count(*) FROM jurnal_country"), 504);
  EXPECT_GT(query("SELECT count(DISTINCT dxcc) FROM jurnal_country WHERE dxcc > 0"), 5);
}

TEST_F(ContactCountriesTest, ThePlaceFollowsChangesAndGoesWithTheContact) {
  const auto records =
      parseAdi("<CALL:6>DL1ABC<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:6>14.074<CQZ:2>40<EOR>\n");
  ASSERT_EQ(addAdifRecords(m_file, records).added, 1u);
  const std::int64_t id = 1;
  JurnalRecord rec = *m_file.fetch(id);
  // Another band and the card received: the file's zone stays, band and mark follow.
  rec.band = 7.01;
  rec.qslRes[0] = '#';
  ASSERT_TRUE(m_file.update(id, rec));
  EXPECT_EQ(m_file.countries().get(id)->cqZone, 40);
  EXPECT_EQ(text("SELECT band || qsl FROM jurnal_country WHERE contact = 1"), "40m1");
  // Another callsign: resolved again, the file's value belonged to the old one.
  setField(rec.radio, "UA3ABC");
  ASSERT_TRUE(m_file.update(id, rec));
  std::optional<ContactPlace> p = m_file.countries().get(id);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->dxcc, kEuropeanRussia);
  EXPECT_EQ(p->cqZone, 16);
  EXPECT_EQ(p->fromFile, 0u);
  // A mode kept beside the contact lands in its place; removed, it goes.
  ASSERT_TRUE(m_file.extras().set(id, "MODE", "cw"));
  EXPECT_EQ(text("SELECT mode FROM jurnal_country WHERE contact = 1"), "CW");
  ASSERT_TRUE(m_file.extras().set(id, "MODE", ""));
  EXPECT_EQ(text("SELECT mode FROM jurnal_country WHERE contact = 1"), "");
  ASSERT_TRUE(m_file.remove(id));
  EXPECT_FALSE(m_file.countries().get(id).has_value());
  EXPECT_EQ(query("SELECT count(*) FROM jurnal_country"), 0);
}

TEST_F(ContactCountriesTest, AnOlderLogIsResolvedInSlicesThatMayStopAnywhere) {
  for (const char* call : {"DL1ABC", "JA1XYZ", "W1AW", "UA3ABC", "F5ABC"}) add(call);
  // One contact came from an older ADIF import: its file values were kept beside it.
  ASSERT_TRUE(m_file.extras().set(2, "DXCC", "318"));
  ASSERT_TRUE(m_file.extras().set(2, "MODE", "FT8"));
  forgetPlaces();
  EXPECT_FALSE(m_file.countries().exists());  // opened unchanged
  EXPECT_TRUE(CountryResolution::needed(m_file));

  // Cancelled after the first slice of two: those two have their places, the rest none.
  {
    CountryResolution pass(m_file, CountryResolution::Scope::Missing);
    ASSERT_TRUE(pass.start().ok());
    EXPECT_EQ(pass.total(), 5);
    EXPECT_TRUE(pass.step(2));
    EXPECT_EQ(pass.done(), 2);
  }
  EXPECT_EQ(query("SELECT count(*) FROM jurnal_country"), 2);
  EXPECT_EQ(m_file.countries().get(2)->dxcc, 318);
  EXPECT_EQ(m_file.countries().get(2)->fromFile, ContactPlace::kDxcc);
  EXPECT_EQ(text("SELECT mode FROM jurnal_country WHERE contact = 2"), "FT8");
  EXPECT_TRUE(CountryResolution::needed(m_file));

  // The next opening goes on with the rest.
  CountryResolution rest(m_file, CountryResolution::Scope::Missing);
  ASSERT_TRUE(rest.start().ok());
  EXPECT_EQ(rest.total(), 3);
  while (rest.step(2)) {
  }
  EXPECT_TRUE(rest.failure().ok());
  EXPECT_EQ(rest.done(), 3);
  EXPECT_FALSE(CountryResolution::needed(m_file));
  EXPECT_EQ(m_file.countries().get(3)->dxcc, kUsa);
  EXPECT_EQ(m_file.countries().get(5)->dxcc, kFrance);
}

TEST_F(ContactCountriesTest, ResolvingAgainKeepsTheFileValuesAndDropsPlacesOfRemovedContacts) {
  add("DL1ABC");
  ASSERT_EQ(addAdifRecords(m_file, parseAdi("<CALL:6>JA1XYZ<QSO_DATE:8>20240115<TIME_ON:4>1305"
                                            "<DXCC:3>339<CQZ:2>25<ITUZ:2>45<CONT:2>AS<PFX:3>JA1"
                                            "<EOR>\n"))
                .added,
            1u);
  // What an older country file said, a file value changed by hand, a place left by a contact
  // an older version removed.
  sqlite3_exec(m_file.connection(),
               "UPDATE jurnal_country SET dxcc = 999, cqz = 1 WHERE contact = 1;"
               "UPDATE jurnal_country SET cqz = 3 WHERE contact = 2;"
               "INSERT INTO jurnal_country VALUES(77, 5, 1, 1, 'EU', 'X1', '20m', '', 0, 0);",
               nullptr, nullptr, nullptr);
  CountryResolution pass(m_file, CountryResolution::Scope::All);
  ASSERT_TRUE(pass.start().ok());
  while (pass.step(1000)) {
  }
  ASSERT_TRUE(pass.failure().ok());
  EXPECT_EQ(pass.done(), 2);
  EXPECT_EQ(pass.resolved(), 1);  // the second contact's values all came from its file
  EXPECT_EQ(m_file.countries().get(1)->dxcc, kGermany);
  EXPECT_EQ(m_file.countries().get(1)->cqZone, 14);
  EXPECT_EQ(m_file.countries().get(2)->cqZone, 3);
  EXPECT_FALSE(m_file.countries().get(77).has_value());
}

TEST_F(ContactCountriesTest, TheSummaryCountsEveryPlaceWhateverHappensToIt) {
  // One by one: added, moved to another band, confirmed, another callsign, a kept mode, gone.
  const std::int64_t dl = add("DL1ABC");
  add("DL1ABC");
  add("JA1XYZ", 7.01, "#");
  expectSummaryHolds();
  EXPECT_EQ(query("SELECT contacts FROM jurnal_seen WHERE dxcc = 230"), 2);
  JurnalRecord rec = *m_file.fetch(dl);
  rec.band = 7.01;
  rec.qslRes[0] = '#';
  ASSERT_TRUE(m_file.update(dl, rec));
  expectSummaryHolds();
  setField(rec.radio, "UA3ABC");
  ASSERT_TRUE(m_file.update(dl, rec));
  ASSERT_TRUE(m_file.extras().set(dl, "MODE", "CW"));
  expectSummaryHolds();
  ASSERT_TRUE(m_file.remove(2));
  expectSummaryHolds();
  EXPECT_EQ(query("SELECT count(*) FROM jurnal_seen WHERE dxcc = 230"), 0);  // no empty rows
  const AdifAddResult r = addAdifRecords(m_file, parseAdi("<CALL:5>F5ABC<QSO_DATE:8>20240115"
                                                          "<TIME_ON:4>1305<FREQ:6>14.074<MODE:3>FT8"
                                                          "<DXCC:3>227<EOR>\n"));
  ASSERT_EQ(r.added, 1u) << r.duplicates << r.failed;
  expectSummaryHolds();

  // A load into an empty log counts everything once at its end.
  TempFolder other;
  JurnalFile loaded(other.path());
  ASSERT_TRUE(loaded.create());
  ASSERT_EQ(loaded.open(OpenMode::ReadWrite), OpenOutcome::Ok);
  ASSERT_TRUE(Generator::generate(loaded, 3000, 11, 740000));
  {
    SqliteStatement seen(loaded.connection(), "SELECT sum(contacts) FROM jurnal_seen");
    ASSERT_EQ(seen.step(), SQLITE_ROW);
    EXPECT_EQ(seen.int64(0), 3000);
  }
  EXPECT_TRUE(WorkedSummary::installed(loaded.connection()));

  // A log of an earlier version (its keys, no summary) and a load that never ended (no
  // triggers, counts missing): both counted again when opened.
  m_file.close();
  {
    SqliteDb db;
    ASSERT_EQ(db.open(m_folder.file("JURNAL.db"), false, false), SQLITE_OK);
    ASSERT_TRUE(
        db.exec("DROP TABLE jurnal_seen; DROP TRIGGER jurnal_seen_add;"
                "CREATE INDEX jurnal_country_dxcc ON jurnal_country(dxcc, band, mode);"));
  }
  ASSERT_EQ(m_file.open(OpenMode::ReadWrite), OpenOutcome::Ok) << m_file.lastError().text();
  expectSummaryHolds();
  EXPECT_TRUE(WorkedSummary::installed(m_file.connection()));
  EXPECT_EQ(query("SELECT count(*) FROM sqlite_master WHERE name = 'jurnal_country_dxcc'"), 0);
  add("DL2XYZ");
  expectSummaryHolds();
}

TEST_F(ContactCountriesTest, WorkedStatusOfACallBeingTyped) {
  WorkedStatus status(m_file);
  // An empty log that has no places yet: every entity is new.
  EXPECT_EQ(status.of("DL1ABC", 14.074, "FT8").newness, WorkStatus::Newness::NewCountry);
  ASSERT_EQ(addAdifRecords(m_file, parseAdi("<CALL:6>DL1ABC<QSO_DATE:8>20240115<TIME_ON:4>1305"
                                            "<FREQ:6>14.074<MODE:3>FT8<EOR>\n"))
                .added,
            1u);
  add("JA1XYZ", 7.01, "#");
  add("DL1ABC", 14.02);  // worked twice

  struct Case {
    const char* call;
    double mhz;
    const char* mode;
    WorkStatus::Newness newness;
    std::int64_t worked;
    bool confirmed;
    const char* text;
  };
  using N = WorkStatus::Newness;
  const Case cases[] = {
      {"dl1abc", 14.074, "FT8", N::Worked, 2, false, "Уже работали: 2"},
      {" DL2XYZ ", 14.074, "ft8", N::Worked, 0, false, ""},
      {"DL2XYZ", 7.03, "CW", N::NewOnBand, 0, false, "Новая страна на диапазоне"},
      {"DL2XYZ", 14.03, "CW", N::NewModeOnBand, 0, false, "Новый вид работы на диапазоне"},
      {"DL2XYZ", 14.03, "", N::Worked, 0, false, ""},
      {"DL2XYZ", 0, "CW", N::Worked, 0, false, ""},
      {"F5ABC", 14.074, "FT8", N::NewCountry, 0, false, "Новая страна"},
      {"JA2ABC", 14.074, "FT8", N::NewOnBand, 0, true, "Новая страна на диапазоне, Подтверждена"},
      {"JA1XYZ", 7.01, "", N::Worked, 1, true, "Уже работали: 1, Подтверждена"},
      {"UA3ABC/MM", 14.074, "FT8", N::Unknown, 0, false, ""},
      {"", 14.074, "FT8", N::Unknown, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const WorkStatus s = status.of(c.call, c.mhz, c.mode);
    EXPECT_EQ(s.newness, c.newness);
    EXPECT_EQ(s.workedCount, c.worked);
    EXPECT_EQ(s.confirmed, c.confirmed);
    EXPECT_EQ(s.text(), c.text);
  }
  EXPECT_EQ(status.of("JA2ABC", 14.074, "FT8").place.dxcc, kJapan);
}

TEST_F(ContactCountriesTest, AStoredContactShownIsNotItsOwnEarlierContact) {
  // The form shows or changes a stored contact: that contact is no earlier one of its callsign,
  // its entity, band or mode; other contacts still count.
  const std::int64_t only = add("JA1XYZ", 7.01, "#");
  const std::int64_t first = add("DL1ABC", 14.074);
  const std::int64_t second = add("DL1ABC", 7.01);
  WorkedStatus status(m_file);
  struct Case {
    std::int64_t shown;
    const char* call;
    double mhz;
    const char* text;
  };
  const Case cases[] = {
      {0, "JA1XYZ", 7.01, "Уже работали: 1, Подтверждена"},
      {only, "JA1XYZ", 7.01, "Новая страна"},
      {only, "JA2ABC", 14.074, "Новая страна"},
      {first, "DL1ABC", 14.074, "Новая страна на диапазоне, Уже работали: 1"},
      {first, "DL1ABC", 7.01, "Уже работали: 1"},
      {second, "DL1ABC", 14.074, "Уже работали: 1"},
      {first, "JA1XYZ", 7.01, "Уже работали: 1, Подтверждена"},
      {0, "DL1ABC", 14.074, "Уже работали: 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " shown " + std::to_string(c.shown));
    status.setExcluded(c.shown);
    EXPECT_EQ(status.of(c.call, c.mhz, "").text(), c.text);
  }
}

// The confirmation bits of a contact's place row (-1: no row).
constexpr const char* kBitsSql = "SELECT qsl FROM jurnal_country WHERE contact = ";

TEST_F(ContactCountriesTest, ConfirmationBitsFollowTheMarksAndTheKeptFields) {
  // The ADIF import: paper card, LoTW and eQSL statuses as a file brings them.
  const auto records = parseAdi(
      "<CALL:6>DL1ABC<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:6>14.074<QSL_RCVD:1>Y"
      "<LOTW_QSL_RCVD:1>Y<EOR>\n"
      "<CALL:6>JA1XYZ<QSO_DATE:8>20240115<TIME_ON:4>1306<FREQ:6>14.074<LOTW_QSL_RCVD:1>V"
      "<EQSL_QSL_RCVD:1>y<EOR>\n"
      "<CALL:4>W1AW<QSO_DATE:8>20240115<TIME_ON:4>1307<FREQ:6>14.074<LOTW_QSL_RCVD:1>R"
      "<EQSL_QSL_RCVD:1>N<EOR>\n");
  ASSERT_EQ(addAdifRecords(m_file, records).added, 3u);
  const auto bits = [this](std::int64_t id) { return query(kBitsSql + std::to_string(id)); };
  EXPECT_EQ(bits(1), ConfirmRule::kPaper | ConfirmRule::kLotw);
  EXPECT_EQ(bits(2), ConfirmRule::kLotw | ConfirmRule::kEqsl);
  EXPECT_EQ(bits(3), 0);  // requested and not received count for nothing

  // The paper card taken back in the form: the LoTW bit stays.
  JurnalRecord rec = *m_file.fetch(1);
  rec.qslRes[0] = ' ';
  ASSERT_TRUE(m_file.update(1, rec));
  EXPECT_EQ(bits(1), ConfirmRule::kLotw);
  // Another callsign: the place is resolved again, the confirmations stay with the contact.
  setField(rec.radio, "UA3ABC");
  rec.qslRes[0] = '#';
  ASSERT_TRUE(m_file.update(1, rec));
  EXPECT_EQ(m_file.countries().get(1)->dxcc, kEuropeanRussia);
  EXPECT_EQ(bits(1), ConfirmRule::kPaper | ConfirmRule::kLotw);
  // Kept fields set and removed one by one, and all replaced at once.
  ASSERT_TRUE(m_file.extras().set(3, "EQSL_QSL_RCVD", "Y"));
  EXPECT_EQ(bits(3), ConfirmRule::kEqsl);
  ASSERT_TRUE(m_file.extras().set(2, "LOTW_QSL_RCVD", "N"));
  EXPECT_EQ(bits(2), ConfirmRule::kEqsl);
  AdifRecord only;
  only.set("LOTW_QSL_RCVD", "Y");
  ASSERT_TRUE(m_file.extras().replaceAll(2, only));
  EXPECT_EQ(bits(2), ConfirmRule::kLotw);
  // A new contact under the row id of a removed one starts with none of its confirmations.
  ASSERT_TRUE(m_file.remove(3));
  EXPECT_EQ(add("W1AW"), 3);
  EXPECT_EQ(bits(3), 0);

  // A log resolved for the first time takes the bits from the kept fields.
  forgetPlaces();
  CountryResolution pass(m_file, CountryResolution::Scope::Missing);
  ASSERT_TRUE(pass.start().ok());
  while (pass.step(100)) {
  }
  ASSERT_TRUE(pass.failure().ok());
  EXPECT_EQ(bits(1), ConfirmRule::kPaper | ConfirmRule::kLotw);
  EXPECT_EQ(bits(2), ConfirmRule::kLotw);
  EXPECT_EQ(bits(3), 0);
}

TEST_F(ContactCountriesTest, ALogThatKeptOnlyThePaperCardGetsItsConfirmationBitsOnceOnOpen) {
  ASSERT_EQ(addAdifRecords(m_file, parseAdi("<CALL:6>DL1ABC<QSO_DATE:8>20240115<TIME_ON:4>1305"
                                            "<FREQ:6>14.074<QSL_RCVD:1>Y<EQSL_QSL_RCVD:1>Y<EOR>\n"
                                            "<CALL:6>JA1XYZ<QSO_DATE:8>20240115<TIME_ON:4>1306"
                                            "<FREQ:6>14.074<LOTW_QSL_RCVD:1>Y<EOR>\n"))
                .added,
            2u);
  // The log as the version before left it: 0 or 1 in qsl, its key on the paper mark, no summary.
  const auto makeOld = [this] {
    m_file.close();
    SqliteDb db;
    ASSERT_EQ(db.open(m_folder.file("JURNAL.db"), false, false), SQLITE_OK);
    ASSERT_TRUE(
        db.exec("DROP TRIGGER jurnal_seen_add; DROP TRIGGER jurnal_seen_remove;"
                "DROP TRIGGER jurnal_seen_change; DROP TABLE jurnal_seen;"
                "UPDATE jurnal_country SET qsl = qsl & 1;"
                "CREATE INDEX jurnal_country_qsl ON jurnal_country(dxcc) WHERE qsl = 1;"));
  };
  makeOld();
  // Read-only opening changes nothing.
  ASSERT_EQ(m_file.open(OpenMode::ReadOnly), OpenOutcome::Ok) << m_file.lastError().text();
  EXPECT_EQ(text("SELECT group_concat(qsl) FROM jurnal_country"), "1,0");
  m_file.close();
  ASSERT_EQ(m_file.open(OpenMode::ReadWrite), OpenOutcome::Ok) << m_file.lastError().text();
  EXPECT_EQ(query(kBitsSql + std::string("1")), ConfirmRule::kPaper | ConfirmRule::kEqsl);
  EXPECT_EQ(query(kBitsSql + std::string("2")), ConfirmRule::kLotw);
  EXPECT_EQ(query("SELECT count(*) FROM sqlite_master WHERE name = 'jurnal_country_qsl'"), 0);
  expectSummaryHolds();
  // Once: a later opening does not walk the kept fields again.
  sqlite3_exec(m_file.connection(), "UPDATE jurnal_country SET qsl = 0 WHERE contact = 2", nullptr,
               nullptr, nullptr);
  m_file.close();
  ASSERT_EQ(m_file.open(OpenMode::ReadWrite), OpenOutcome::Ok) << m_file.lastError().text();
  EXPECT_EQ(query(kBitsSql + std::string("2")), 0);
}

TEST_F(ContactCountriesTest, WorkedStatusCountsConfirmationsByTheRule) {
  ASSERT_EQ(addAdifRecords(m_file, parseAdi("<CALL:6>DL1ABC<QSO_DATE:8>20240115<TIME_ON:4>1305"
                                            "<FREQ:6>14.074<EQSL_QSL_RCVD:1>Y<EOR>\n"
                                            "<CALL:6>JA1XYZ<QSO_DATE:8>20240115<TIME_ON:4>1306"
                                            "<FREQ:6>14.074<LOTW_QSL_RCVD:1>Y<EOR>\n"))
                .added,
            2u);
  WorkedStatus status(m_file);
  EXPECT_FALSE(status.of("DL2XYZ", 14.074, "").confirmed);  // eQSL only: not by default
  EXPECT_TRUE(status.of("JA2XYZ", 14.074, "").confirmed);   // LoTW always
  status.setRule(ConfirmRule{.eqslCounts = true});
  EXPECT_TRUE(status.of("DL2XYZ", 14.074, "").confirmed);
  // The question is answered by the summary's key, not a walk.
  SqliteStatement plan(m_file.connection(),
                       "EXPLAIN QUERY PLAN SELECT band, mode, qsl, contacts FROM jurnal_seen"
                       " WHERE dxcc = 230");
  std::string steps;
  while (plan.step() == SQLITE_ROW) steps += std::string(plan.text(3)) + ";";
  EXPECT_NE(steps.find("USING PRIMARY KEY"), std::string::npos) << steps;
}

}  // namespace
