// The contact log's six key orders: optional keys, ties in insertion order, case-insensitive
// Cyrillic keys, prefix narrowing, reading from a position both ways, writes, and a file that
// plain SQLite can read. One suite for every store a test program names (storeundertest.h):
// what it writes it reads back from the store's reader, here the data folder's own log, in the
// server's tests another position's copy of the club's server log and the server log itself.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/adif/adifbands.h"
#include "core/awards/awardcontacts.h"
#include "core/awards/awardtally.h"
#include "core/files/jurnalfile.h"
#include "core/files/workedstatus.h"
#include "core/knowledge/countrybook.h"
#include "openedfiletest.h"
#include "storeundertest.h"

using namespace jurnal;
using namespace jurnal::testing;

namespace {

class JurnalFileTest : public OpenedFileTest<JurnalFile>,
                       public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    OpenedFileTest<JurnalFile>::SetUp();
    std::string why;
    m_store = makeStoreUnderTest(GetParam(), m_file, m_folder.path(), why);
    if (!m_store) GTEST_SKIP() << why;
  }
  void TearDown() override { m_store.reset(); }

  std::int64_t add(const Contact& c) {
    std::int64_t id = 0;
    EXPECT_TRUE(m_file.insert(makeContact(c), &id));
    return id;
  }
  // The reader, with what was written brought to it.
  JurnalStore& reader() {
    m_store->settle();
    return m_store->reader();
  }
  // Rows read from the reader, as the writer's ids.
  std::vector<std::int64_t> idsOf(const std::vector<JurnalRow>& rows) {
    std::vector<std::int64_t> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.push_back(m_store->toWriter(row.id));
    return out;
  }
  std::vector<std::int64_t> ids(const JurSelection& sel, bool forward = true) {
    return idsOf(reader().read(sel, std::nullopt, true, forward, 1000));
  }
  std::vector<std::int64_t> ids(JurKey key, bool forward = true) {
    return ids(JurSelection{key, {}, {}, {}}, forward);
  }

  std::unique_ptr<StoreUnderTest> m_store;
};

using Ids = std::vector<std::int64_t>;

// A country book of three entities made the whole process's for a test, the packaged one back
// at its end.
class SharedBook {
 public:
  explicit SharedBook(const std::string& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/cty.csv")
        << "DL,Fed. Rep. of Germany,230,EU,14,28,51.00,-10.00,-1.0,DA DB DC DD DE DF DG DH DJ "
           "DL;\r\n"
           "JA,Japan,339,AS,25,45,36.40,-138.38,-9.0,JA JE JF JG JH JI JJ JK JL JM JN JO JP JQ;\r\n"
           "VE,Canada,1,NA,5,9,44.35,78.75,5.0,VA VE =VER20991231;\r\n";
    reloadCountryBook(folder);
  }
  ~SharedBook() {
    setPackagedCountryFile("");
    reloadCountryBook("/nonexistent");
  }
  SharedBook(const SharedBook&) = delete;
  SharedBook& operator=(const SharedBook&) = delete;
};

TEST_P(JurnalFileTest, OptionalKeysLeaveOutOnlyTheirOwnOrder) {
  const std::int64_t full = add({10, 14.074, "UA3ABC", "Москва", "Р-100-О", 5});
  const struct {
    const char* what;
    Contact contact;
    JurKey missingFrom;
  } cases[] = {
      {"blank callsign", {11, 7.0, "", "Тверь", "W-100-U", 1}, JurKey::Radio},
      {"blank location", {12, 7.0, "RA3XYZ", "", "W-100-U", 1}, JurKey::Qth},
      {"blank diploma", {13, 7.0, "RA3XYZ", "Тверь", "", 1}, JurKey::Diplom},
      {"zero frequency", {14, 0.0, "RA3XYZ", "Тверь", "W-100-U", 1}, JurKey::Band},
      {"zero points", {15, 7.0, "RA3XYZ", "Тверь", "W-100-U", 0}, JurKey::Bonus},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int64_t id = add(c.contact);
    for (int k = 0; k < kJurKeyCount; ++k) {
      const auto key = static_cast<JurKey>(k);
      SCOPED_TRACE(jurKeyDescription(key));
      const Ids listed = ids(key);
      const bool present = std::find(listed.begin(), listed.end(), id) != listed.end();
      EXPECT_EQ(present, key != c.missingFrom);
      EXPECT_EQ(present, inKey(key, makeContact(c.contact)));
      EXPECT_NE(std::find(listed.begin(), listed.end(), full), listed.end());
    }
    ASSERT_TRUE(m_file.remove(id));
  }
}

TEST_P(JurnalFileTest, DateZeroComesFirstAndTiesKeepInsertionOrder) {
  const std::int64_t a = add({500, 7.0, "UA1AA"});
  const std::int64_t b = add({0, 7.0, "UA1AA"});
  const std::int64_t c = add({500, 7.0, "UA1AA"});
  const std::int64_t d = add({500, 7.0, "UA1AA"});  // identical to c: both stored
  const std::int64_t e = add({100, 7.0, "UA1AA"});
  EXPECT_EQ(ids(JurKey::Index), (Ids{b, e, a, c, d}));
  EXPECT_EQ(ids(JurKey::Index, false), (Ids{d, c, a, e, b}));
  EXPECT_EQ(ids(JurKey::Radio), (Ids{a, b, c, d, e}));
  EXPECT_EQ(reader().count(), 5);
}

TEST_P(JurnalFileTest, TextKeysIgnoreLetterCaseIncludingCyrillicAndYo) {
  const std::int64_t moscowLower = add({1, 0, "", "москва"});
  const std::int64_t yolkino = add({2, 0, "", "Ёлкино"});
  const std::int64_t abakan = add({3, 0, "", "Абакан"});
  const std::int64_t moscowUpper = add({4, 0, "", "МОСКВА"});
  const std::int64_t yolkinoLower = add({5, 0, "", "ёлкино"});
  const std::int64_t latin = add({6, 0, "", "Berlin"});
  const std::int64_t elets = add({7, 0, "", "елец"});
  // Latin before Cyrillic, Ё before А as in the code page; equal keys in insertion order.
  EXPECT_EQ(ids(JurKey::Qth),
            (Ids{latin, yolkino, yolkinoLower, abakan, elets, moscowLower, moscowUpper}));

  const struct {
    const char* prefix;
    Ids expected;
  } prefixes[] = {
      {"МОСК", {moscowLower, moscowUpper}},
      {"моСк", {moscowLower, moscowUpper}},
      {"ёл", {yolkino, yolkinoLower}},
      {"Е", {elets}},  // Е and Ё are different letters
      {"b", {latin}},
      {"москва ", {moscowLower, moscowUpper}},  // the field is blank-padded
      {"москвак", {}},
      {"", {latin, yolkino, yolkinoLower, abakan, elets, moscowLower, moscowUpper}},
  };
  for (const auto& p : prefixes) {
    SCOPED_TRACE(p.prefix);
    JurSelection sel{JurKey::Qth, {}, {}, utf8ToCp1251(p.prefix)};
    EXPECT_EQ(ids(sel), p.expected);
    Ids backward = p.expected;
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(ids(sel, false), backward);
  }

  JurSelection bounded{
      JurKey::Qth, KeyValue(utf8ToCp1251("абакан")), KeyValue(utf8ToCp1251("Москва  ")), {}};
  EXPECT_EQ(ids(bounded), (Ids{abakan, elets, moscowLower, moscowUpper}));
  EXPECT_EQ(reader().scan(bounded)->count(), 4);
}

TEST_P(JurnalFileTest, BandPrefixMatchesThePlainDecimalText) {
  const double bands[] = {7.05,  7.1,  70.2, 14.074, 144.3, 1.83, 0.136, 7.0,
                          700.5, 21.0, 3.5,  5.3515, 0.0,   -7.1, -75.0};
  std::vector<std::int64_t> idOf;
  for (double b : bands) idOf.push_back(add({1, b, "R1A"}));
  auto byBand = [&](std::vector<double> wanted) {
    std::sort(wanted.begin(), wanted.end());
    Ids out;
    for (double w : wanted)
      for (std::size_t i = 0; i < std::size(bands); ++i)
        if (bands[i] == w) out.push_back(idOf[i]);
    return out;
  };
  const struct {
    const char* prefix;
    std::vector<double> expected;
  } cases[] = {
      {"7", {7.0, 7.05, 7.1, 70.2, 700.5}},
      {"14", {14.074, 144.3}},
      {"144", {144.3}},
      {"7.", {7.05, 7.1}},  // 7 is written "7"
      {"7.0", {7.05}},
      {"7.1", {7.1}},
      {"0", {0.136}},
      {"0.13", {0.136}},
      {"5", {5.3515}},
      {"5.35", {5.3515}},
      {"2", {21.0}},
      {"9", {}},
      {"-7", {-75.0, -7.1}},
      {"-7.", {-7.1}},
      {"-", {-75.0, -7.1}},
      {"x", {}},
      {"1.2.", {}},
      {"",
       {-75.0, -7.1, 0.136, 1.83, 3.5, 5.3515, 7.0, 7.05, 7.1, 14.074, 21.0, 70.2, 144.3, 700.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    JurSelection sel{JurKey::Band, {}, {}, c.prefix};
    const Ids expected = byBand(c.expected);
    EXPECT_EQ(ids(sel), expected);
    EXPECT_EQ(reader().scan(sel)->count(), std::int64_t(expected.size()));
    Ids backward = expected;
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(ids(sel, false), backward);
  }
}

TEST_P(JurnalFileTest, ReadsFromAPositionBothWays) {
  // Band order: 3.5(a) 7(b) 7(c) 7(d) 14(e)
  const std::int64_t b = add({1, 7.0, "B"});
  const std::int64_t a = add({1, 3.5, "A"});
  const std::int64_t c = add({1, 7.0, "C"});
  const std::int64_t e = add({1, 14.0, "E"});
  const std::int64_t d = add({1, 7.0, "D"});
  const JurSelection sel{JurKey::Band, {}, {}, {}};
  JurnalStore& file = reader();
  const JurPosition atC{7.0, m_store->toReader(c)};
  const struct {
    const char* what;
    bool inclusive, forward;
    int limit;
    Ids expected;
  } cases[] = {
      {"forward inclusive", true, true, 10, {c, d, e}},
      {"forward exclusive", false, true, 10, {d, e}},
      {"backward inclusive", true, false, 10, {c, b, a}},
      {"backward exclusive", false, false, 10, {b, a}},
      {"limit", true, true, 2, {c, d}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    EXPECT_EQ(idsOf(file.read(sel, atC, t.inclusive, t.forward, t.limit)), t.expected);
  }
  // A position between stored values, and one taken from a row.
  EXPECT_EQ(idsOf(file.read(sel, JurPosition{5.0, 0}, true, true, 10)), (Ids{b, c, d, e}));
  const auto lastRow = file.last(sel);
  ASSERT_TRUE(lastRow);
  EXPECT_EQ(m_store->toWriter(lastRow->id), e);
  EXPECT_EQ(idsOf(file.read(sel, positionOf(JurKey::Band, *lastRow), false, false, 1)), (Ids{d}));
  EXPECT_EQ(m_store->toWriter(file.first(sel)->id), a);

  auto scan = file.scan(sel, false);
  Ids walked;
  JurnalRow row;
  while (scan->next(row)) walked.push_back(m_store->toWriter(row.id));
  EXPECT_EQ(walked, (Ids{e, d, c, b, a}));
}

TEST_P(JurnalFileTest, RecordsRoundTripAndWritesCheckTheRecordExists) {
  JurnalRecord r = makeContact(
      {73000, 144.3, "ua3abc/mm", "Санкт-Петербург", "Р-100-О", -32768, "Полевой день «тест» №1"});
  r.uts = 8640000;
  setField(r.rss, "599");
  setField(r.rsr, "57");
  setField(r.operatorName, utf8ToCp1251("Пётр Ёлкин"));
  r.qslRes[0] = '#';
  std::int64_t id = 0;
  ASSERT_TRUE(m_file.insert(r, &id));
  auto back = m_file.fetch(id);
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == r);
  // The store's reader holds the same contact, byte for byte.
  auto read = reader().fetch(m_store->toReader(id));
  ASSERT_TRUE(read);
  EXPECT_TRUE(*read == r);
  const std::int64_t readerId = m_store->toReader(id);

  r.bonus = 32767;
  setField(r.radio, "UA3ABC");
  ASSERT_TRUE(m_file.update(id, r));
  EXPECT_TRUE(*m_file.fetch(id) == r);
  EXPECT_TRUE(*reader().fetch(readerId) == r);

  ASSERT_TRUE(m_file.remove(id));
  EXPECT_FALSE(m_file.fetch(id));
  EXPECT_FALSE(reader().fetch(readerId));
  EXPECT_EQ(m_file.update(id, r).code(), MessageCode::StoreRecordNotFound);
  EXPECT_EQ(m_file.remove(id).code(), MessageCode::StoreRecordNotFound);
}

TEST_P(JurnalFileTest, WorkedStatusReadsTheSummaryAndTheCallsignKeyOfTheStore) {
  const SharedBook book(m_folder.file("book"));
  const std::int64_t ja = add({.date = 9000, .band = 7.01, .radio = "JA1XYZ", .qslRes = "#"});
  const std::int64_t dl = add({.date = 9001, .band = 14.074, .radio = "dl1abc"});
  ASSERT_TRUE(m_file.keep(dl, {{"MODE", "FT8"}}));
  add({.date = 9002, .band = 14.02, .radio = "DL1ABC"});

  WorkedStatus status(reader());
  const struct {
    std::int64_t shown;  // the writer's id of the contact the form shows (0: none)
    const char* call;
    double mhz;
    const char* mode;
    const char* text;
  } cases[] = {
      {0, "dl1abc", 14.074, "FT8", "Уже работали: 2"},
      {0, "DL2XYZ", 7.03, "CW", "Новая страна на диапазоне"},
      {0, "DL2XYZ", 14.03, "CW", "Новый вид работы на диапазоне"},
      {0, "JA2ABC", 14.074, "", "Новая страна на диапазоне, Подтверждена"},
      {0, "VE3ABC", 14.074, "", "Новая страна"},
      {ja, "JA1XYZ", 7.01, "", "Новая страна"},
      {dl, "DL1ABC", 14.074, "FT8", "Новый вид работы на диапазоне, Уже работали: 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " shown " + std::to_string(c.shown));
    status.setExcluded(c.shown == 0 ? 0 : m_store->toReader(c.shown));
    EXPECT_EQ(status.of(c.call, c.mhz, c.mode).text(), c.text);
  }
  EXPECT_EQ(reader().readErrorCount(), 0u);
}

TEST_P(JurnalFileTest, AwardCountsAndCellListsReadThePlacesOfTheStore) {
  const SharedBook book(m_folder.file("book"));
  const std::int64_t ja = add({.date = 9000, .band = 7.01, .radio = "JA1XYZ", .qslRes = "#"});
  const std::int64_t dl = add({.date = 9001, .band = 14.074, .radio = "DL1ABC"});
  add({.date = 8999, .band = 14.02, .radio = "DL2ABC"});
  ASSERT_TRUE(m_file.keep(dl, {{"MODE", "FT8"}}));

  AwardTally tally;
  ASSERT_TRUE(tally.load(reader()));
  EXPECT_EQ(tally.contactsCounted(), 3);
  const int germany = fixedItemOf(Award::Dxcc, 230, 0, 0, "");
  const int japan = fixedItemOf(Award::Dxcc, 339, 0, 0, "");
  const AwardMatrix dxcc = tally.matrix(Award::Dxcc, ModeFilter::All);
  EXPECT_EQ(dxcc.mark(germany, dxcc.anyColumn()), AwardMark::Worked);
  EXPECT_EQ(dxcc.mark(japan, dxcc.anyColumn()), AwardMark::Confirmed);
  EXPECT_EQ(dxcc.worked(dxcc.anyColumn()), 2);

  // A cell's contacts, oldest first, narrowed by band and mode group.
  const auto calls = [this](Award award, int item, int band, ModeFilter filter) {
    std::vector<AwardContact> list;
    EXPECT_TRUE(awardContacts(reader(), award, item, "", band, filter, list));
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const AwardContact& c : list) out.push_back(c.call + " " + c.band + " " + c.mode);
    return out;
  };
  using Calls = std::vector<std::string>;
  EXPECT_EQ(calls(Award::Dxcc, germany, -1, ModeFilter::All),
            (Calls{"DL2ABC 20m ", "DL1ABC 20m FT8"}));
  EXPECT_EQ(calls(Award::Dxcc, germany, -1, ModeFilter::Data), (Calls{"DL1ABC 20m FT8"}));
  EXPECT_EQ(calls(Award::Waz, 24, adifBandIndexOf("40m"), ModeFilter::All), (Calls{"JA1XYZ 40m "}));
  EXPECT_EQ(calls(Award::Wac, fixedItemOf(Award::Wac, 1, 0, 0, "EU"), adifBandIndexOf("40m"),
                  ModeFilter::All),
            Calls{});

  // A removal followed contact by contact.
  const std::int64_t jaThere = m_store->toReader(ja);
  ASSERT_TRUE(m_file.remove(ja));
  ASSERT_TRUE(tally.update(reader(), {jaThere}));
  EXPECT_EQ(tally.contactsCounted(), 2);
  EXPECT_EQ(tally.matrix(Award::Dxcc, ModeFilter::All).mark(japan, dxcc.anyColumn()),
            AwardMark::None);
  EXPECT_EQ(reader().readErrorCount(), 0u);
}

TEST_P(JurnalFileTest, DataVersionSeesOwnAndOtherConnectionsWrites) {
  const std::int64_t v0 = m_file.dataVersion();
  add({1, 7.0, "A"});
  const std::int64_t v1 = m_file.dataVersion();
  EXPECT_GT(v1, v0);
  JurnalFile other(m_folder.path());
  ASSERT_EQ(other.open(OpenMode::ReadWrite), OpenOutcome::Ok);
  ASSERT_TRUE(other.insert(makeContact({2, 7.0, "B"})));
  EXPECT_GT(m_file.dataVersion(), v1);
  EXPECT_EQ(m_file.count(), 2);
}

TEST_P(JurnalFileTest, BatchRollbackLeavesNothing) {
  ASSERT_TRUE(m_file.begin());
  add({1, 7.0, "A"});
  add({2, 7.0, "B"});
  ASSERT_TRUE(m_file.rollback());
  EXPECT_EQ(m_file.count(), 0);
  ASSERT_TRUE(m_file.begin());
  add({1, 7.0, "A"});
  ASSERT_TRUE(m_file.commit());
  EXPECT_EQ(m_file.count(), 1);
}

TEST_P(JurnalFileTest, PlainSqliteReadsChecksAndOrdersTheFile) {
  add({1, 7.0, "ua1aa", "москва"});
  add({2, 7.0, "UA1AB", "Тверь"});
  m_file.close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(m_folder.file("JURNAL.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  auto column = [&](const char* sql) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (st && sqlite3_step(st) == SQLITE_ROW)
      out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
  };
  EXPECT_EQ(column("PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
  EXPECT_EQ(column("PRAGMA journal_mode"), (std::vector<std::string>{"wal"}));
  EXPECT_EQ(column("SELECT radio FROM jurnal INDEXED BY jur_radio_key WHERE radio <> ''"
                   " ORDER BY coalesce(radio_u, radio), id"),
            (std::vector<std::string>{"ua1aa", "UA1AB"}));
  EXPECT_EQ(column("SELECT qth FROM jurnal WHERE qth_u = 'МОСКВА'"),
            (std::vector<std::string>{"москва"}));
  EXPECT_EQ(
      column("SELECT stored_name FROM layout WHERE stored_name IS NOT NULL ORDER BY rowid"),
      (std::vector<std::string>{"RSS=N(2.0)", "RSR=N(2.0)", "BONUS=N(4.0)", "INDEX=D[DATE]"}));
  EXPECT_EQ(column("SELECT byte_offset || '/' || width FROM layout WHERE label = 'JUR:QLS_SEND'"),
            (std::vector<std::string>{"126/1"}));
  sqlite3_close(db);
}

INSTANTIATE_TEST_SUITE_P(Stores, JurnalFileTest, ::testing::ValuesIn(storesUnderTest()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
