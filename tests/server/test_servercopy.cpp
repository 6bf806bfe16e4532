// Moving a log to the server and back: server-push into an empty server log and server-pull into
// an empty data folder give a folder whose exports are byte for byte those of the first, the
// server's key orders are the SQLite log's, a server log that holds contacts is refused, and a
// push that fails half-way leaves the server log empty; below them all, COPY's text escapes both
// ways.
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/awards/awardtally.h"
#include "core/files/bonusfile.h"
#include "core/files/jurnalfile.h"
#include "core/files/jurnalscan.h"
#include "core/server/copytext.h"
#include "core/server/pgconnection.h"
#include "core/server/serverjurnal.h"
#include "core/server/serverlog.h"
#include "core/server/serverschema.h"
#include "core/storagetestsupport.h"
#include "core/text/win1251.h"
#include "server/servercli.h"
#include "server/servertestsupport.h"
#include "support/commandrun.h"
#include "support/testcontact.h"

namespace jurnal {
namespace {

using namespace test;

long long serverCount(const std::string& uri, const std::string& table) {
  PgConnection db;
  if (!db.connect(uri)) return -1;
  const PgResult r = db.exec("SELECT count(*) FROM jurnal." + table);
  return r.ok() ? r.integer(0, 0) : -1;
}

class ServerCopyTest : public test::ServerTest {
 protected:
  void SetUp() override {
    test::ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const CommandOutcome init = cli(m_source.path(), {"server-init", m_uri});
    ASSERT_EQ(init.exitCode, 0) << init.err;
  }

  // A log with what a log can hold: Russian texts, callsigns with '/', blank optional fields,
  // a contact removed (a gap in the row ids), kept fields with tab, newline and backslash,
  // places resolved and given by a file, and the totals.
  void fillSource() {
    JurnalFile file(m_source.path());
    ASSERT_TRUE(file.create()) << file.lastError().text();
    ASSERT_EQ(file.open(OpenMode::ReadWrite), OpenOutcome::Ok) << file.lastError().text();
    const test::Contact contacts[] = {
        {.date = 45000,
         .band = 14.025,
         .radio = "UA3ABC",
         .qth = "Москва",
         .diplom = "Р-150-С",
         .bonus = 3,
         .remarks = "ёлка \\ С:\\ЖУРНАЛ",
         .qslRes = "#",
         .operatorName = "Иван",
         .uts = 1234,
         .rss = "599",
         .rsr = "579"},
        {.date = 45000,
         .band = 7.05,
         .radio = "ua3abc/p",
         .qth = "москва",
         .diplom = "р-150-с",
         .bonus = -2},
        {.date = 44999, .radio = "R1ABC/9"},
        {.date = 45001, .band = 144.3, .radio = "DL1XYZ/MM", .qth = "Ärger"},
        {.date = 45001, .band = 3.6, .radio = "RA9ABC", .diplom = "W-100-U", .bonus = 1},
        {.date = 45002, .band = 28.4, .radio = "JA1AA", .qth = "Tokyo"},
    };
    std::vector<std::int64_t> ids;
    for (const auto& c : contacts) {
      std::int64_t id = 0;
      ASSERT_TRUE(file.insert(makeContact(c), &id)) << c.radio;
      ids.push_back(id);
    }
    ASSERT_TRUE(file.remove(ids[2]));
    ASSERT_TRUE(file.extras().set(ids[0], "MODE", "CW"));
    ASSERT_TRUE(file.extras().set(ids[0], "NOTES", "tab\there\nnew line \\N \\. back\\slash"));
    ASSERT_TRUE(file.extras().set(ids[0], "LOTW_QSL_RCVD", "Y"));
    ASSERT_TRUE(file.extras().set(ids[1], "NAME", "Пётр"));
    ASSERT_TRUE(file.extras().set(ids[5], "MODE", "FT8"));
    ContactPlace given;
    given.dxcc = 339;
    given.cqZone = 25;
    given.fromFile = ContactPlace::kDxcc | ContactPlace::kCqZone;
    std::int64_t fromFile = 0;
    ASSERT_TRUE(file.insert(makeContact({.date = 45003, .band = 50.1, .radio = "XX9ZZZ"}),
                            &fromFile, &given));
    file.close();
    const CommandOutcome totals = cli(m_source.path(), {"totals"});
    ASSERT_EQ(totals.exitCode, 0) << totals.err;
    ASSERT_NE(totals.out.find("Р-150-С"), std::string::npos) << totals.out;
  }

  // What the log shows to the outside, as jurnal-cli writes it.
  std::string exportsOf(const std::string& folder) {
    std::string all;
    for (const char* name : {"out.txt", "out.adi", "out.adx"}) {
      const CommandOutcome r = cli(folder, {"export", folder + "/" + name});
      EXPECT_EQ(r.exitCode, 0) << r.err;
      // The moment of the export is no part of the log.
      std::string text = fileText(folder + "/" + name);
      for (const char* stamp : {"<CREATED_TIMESTAMP:15>", "<CREATED_TIMESTAMP>"}) {
        const auto at = text.find(stamp);
        if (at != std::string::npos) text.replace(at + std::strlen(stamp), 15, "(time)");
      }
      all += std::string("== ") + name + "\n" + text;
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"totals"}, {"awards", "dxcc"}, {"stats"}}) {
      const CommandOutcome r = cli(folder, args);
      EXPECT_EQ(r.exitCode, 0) << r.err;
      all += "== " + args[0] + "\n" + r.out;
    }
    return all;
  }

  testing::TempFolder m_source;
  testing::TempFolder m_target;
};

// Rows as the server writes them: every escape it may use comes back as the byte it stands for,
// and fields the program escapes split back into the same fields.
TEST(CopyText, EscapesTheServerWritesAreUndoneAndOursSplitBack) {
  const struct {
    std::string row;
    std::vector<std::string> fields;
  } cases[] = {
      {R"(a\\b\tc\nd\re)", {"a\\b\tc\nd\re"}},
      {R"(\b\f\v)", {"\b\f\v"}},
      {R"(\101\x41\x4a\7)", {"AAJ\7"}},
      {R"(\320\201лка)", {"Ёлка"}},
      {R"(\x\q\.)", {"xq."}},  // no digit after \x, and letters that stand for themselves
      {"one\ttwo\tthree", {"one", "two", "three"}},
      {"a\t\tb\t", {"a", "", "b", ""}},
      {R"(end\)", {"end\\"}},
      {"", {""}},
  };
  std::vector<std::string> fields{"left over"};
  for (const auto& c : cases) {
    splitCopyRow(c.row, fields);
    EXPECT_EQ(fields, c.fields) << c.row;
  }

  const std::vector<std::string> values = {"tab\there", "new\nline\r\n", "back\\slash \\N", "\\.",
                                           "",          "ёлка \x01\x7f"};
  std::string row;
  for (const std::string& v : values) {
    if (&v != &values.front()) row += '\t';
    appendCopyText(row, v);
  }
  EXPECT_EQ(row.find('\n'), std::string::npos) << "a row is one line";
  splitCopyRow(row, fields);
  EXPECT_EQ(fields, values);
}

TEST_F(ServerCopyTest, PushAndPullGiveAFolderWhoseExportsAreByteIdentical) {
  fillSource();
  const CommandOutcome push = cli(m_source.path(), {"server-push", m_uri});
  ASSERT_EQ(push.exitCode, 0) << push.err;
  EXPECT_EQ(push.out, "6 contacts, 5 kept fields, 6 places and 2 totals copied to the server\n");
  EXPECT_EQ(serverCount(m_uri, "contacts"), 6);

  const CommandOutcome pull = cli(m_target.path(), {"server-pull", m_uri});
  ASSERT_EQ(pull.exitCode, 0) << pull.err;
  EXPECT_EQ(pull.out, "6 contacts, 5 kept fields, 6 places and 2 totals copied from the server\n");

  const std::string before = exportsOf(m_source.path());
  // The kept field as ADX writes it: its tab and newline came back from the server.
  EXPECT_NE(before.find("tab&#9;here&#10;new line \\N \\. back\\slash"), std::string::npos)
      << before;
  EXPECT_NE(before.find("ёлка \\ С:\\ЖУРНАЛ"), std::string::npos);
  EXPECT_EQ(exportsOf(m_target.path()), before);

  // The place a file gave stays the file's, and the summary agrees with the places.
  JurnalFile pulled(m_target.path());
  ASSERT_EQ(pulled.open(OpenMode::ReadOnly), OpenOutcome::Ok);
  const std::optional<JurnalRow> last = pulled.last(JurSelection{});
  ASSERT_TRUE(last);
  const std::optional<ContactPlace> place = pulled.countries().get(last->id);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->dxcc, 339);
  EXPECT_EQ(place->fromFile, ContactPlace::kDxcc | ContactPlace::kCqZone);
}

TEST_F(ServerCopyTest, TheServerKeysOrderContactsAsTheSqliteLogDoes) {
  const CommandOutcome generate = cli(m_source.path(), {"generate", "--count", "3000"});
  ASSERT_EQ(generate.exitCode, 0) << generate.err;
  {
    // Kept fields on some of the contacts, their names not in order.
    JurnalFile log(m_source.path());
    ASSERT_EQ(log.open(OpenMode::ReadWrite), OpenOutcome::Ok);
    for (std::int64_t id = 1; id <= 3000; id += 7)
      ASSERT_TRUE(log.keep(id, {{"SUBMODE", "USB"}, {"MODE", "SSB"}, {"APP_X_NOTE", "Привет"}}));
    log.close();
  }
  ASSERT_EQ(cli(m_source.path(), {"server-push", m_uri}).exitCode, 0);

  JurnalFile file(m_source.path());
  ASSERT_EQ(file.open(OpenMode::ReadOnly), OpenOutcome::Ok);
  PgConnection db;
  ASSERT_TRUE(openServerLog(db, m_uri, {}));
  const std::vector<std::pair<std::string, std::string>> keys = ServerSchema::contactKeys();
  for (int k = 0; k < kJurKeyCount; ++k) {
    SCOPED_TRACE(keys[static_cast<std::size_t>(k)].first);
    std::string local;
    JurSelection selection;
    selection.key = static_cast<JurKey>(k);
    auto scan = file.scan(selection);
    JurnalRow row;
    while (scan->next(row)) local += std::to_string(row.id) + " ";
    // The order the index gives: its expression and condition, as the server's store reads it.
    const std::string& create = keys[static_cast<std::size_t>(k)].second;
    const auto open = create.find('(') + 1, where = create.find(" WHERE ");
    const std::string columns = create.substr(open, create.rfind(')', where) - open);
    const std::string condition = where == std::string::npos ? "" : create.substr(where);
    std::string query = "SELECT string_agg(id::text, ' ' ORDER BY " + columns;
    query += ") || ' ' FROM jurnal.contacts";
    query += condition;
    const PgResult r = db.exec(query);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(std::string(r.text(0, 0)), local);
  }

  // The server log read straight over libpq walks each order, narrowed or from a position, both
  // ways, to the same rows as the folder's log, across its pages (3000 contacts, many ties).
  ServerJurnal server(db);
  const auto walked = [](JurnalStore& log, const JurSelection& sel, bool forward,
                         const std::optional<JurPosition>& from = std::nullopt) {
    std::vector<std::int64_t> ids;
    auto walk = log.scanFrom(sel, from, false, forward);
    JurnalRow row;
    while (walk->next(row)) ids.push_back(row.id);
    return ids;
  };
  const char* const prefixes[] = {"", "U", "ua", "R", "7", "14.0", "-", "Мо", "Р-", "zz"};
  for (int k = 0; k < kJurKeyCount; ++k) {
    for (const char* prefix : prefixes) {
      const JurSelection sel{static_cast<JurKey>(k), {}, {}, utf8ToCp1251(prefix)};
      SCOPED_TRACE(std::string(jurKeyDescription(sel.key)) + " '" + prefix + "'");
      for (const bool forward : {true, false}) {
        const std::vector<std::int64_t> local = walked(file, sel, forward);
        EXPECT_EQ(walked(server, sel, forward), local);
        EXPECT_EQ(server.scan(sel, forward)->count(), std::int64_t(local.size()));
        if (local.size() < 3) continue;
        // From the row a third of the way, not including it.
        const JurPosition from =
            positionOf(sel.key, {local[local.size() / 3], *file.fetch(local[local.size() / 3])});
        EXPECT_EQ(walked(server, sel, forward, from), walked(file, sel, forward, from));
      }
    }
  }
  EXPECT_EQ(server.count(), file.count());

  // The diploma totals, and every contact's kept fields and place, as the folder's log gives them.
  const auto totals = [](JurnalStore& log) {
    std::vector<BonusRecord> records;
    EXPECT_TRUE(log.diplomaTotals(records));
    std::vector<std::pair<std::string, int>> out;
    out.reserve(records.size());
    for (const BonusRecord& r : records)
      out.emplace_back(cp1251ToUtf8(fieldText(r.diplomName)), r.summa.get());
    return out;
  };
  const auto here = totals(file);
  EXPECT_GT(here.size(), 10u);
  EXPECT_EQ(totals(server), here);
  JurnalRow row;
  int kept = 0, placed = 0;
  for (auto all = file.scan({}); all->next(row);) {
    AdifRecord mine, theirs;
    EXPECT_EQ(server.keptFields(row.id, theirs), file.keptFields(row.id, mine));
    kept += mine.empty() ? 0 : 1;
    placed += file.place(row.id) ? 1 : 0;
    ASSERT_EQ(theirs.size(), mine.size()) << row.id;
    for (std::size_t i = 0; i < mine.size(); ++i) {
      EXPECT_EQ(theirs[i].name, mine[i].name);
      EXPECT_EQ(theirs[i].value, mine[i].value);
    }
    EXPECT_EQ(server.place(row.id), file.place(row.id)) << row.id;
  }
  EXPECT_EQ(kept, 429);
  EXPECT_EQ(placed, 3000);
  // The award counts from every place (read from the server in pages), as from the folder's.
  AwardTally mine, theirs;
  ASSERT_TRUE(mine.load(file));
  ASSERT_TRUE(theirs.load(server));
  EXPECT_EQ(theirs.contactsCounted(), 3000);
  for (const Award award : kAllAwards) {
    EXPECT_EQ(theirs.itemCount(award), mine.itemCount(award));
    EXPECT_EQ(theirs.matrix(award, ModeFilter::All).marks,
              mine.matrix(award, ModeFilter::All).marks)
        << static_cast<int>(award);
  }
  EXPECT_EQ(server.readErrorCount(), 0u);
}

TEST_F(ServerCopyTest, APushIntoAServerLogWithContactsIsRefusedAndSoIsAPullIntoAFullFolder) {
  fillSource();
  ASSERT_EQ(cli(m_source.path(), {"server-push", m_uri}).exitCode, 0);
  const CommandOutcome again = cli(m_source.path(), {"server-push", m_uri});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("связей: 6"), std::string::npos) << again.err;
  EXPECT_EQ(serverCount(m_uri, "contacts"), 6);
  EXPECT_EQ(serverCount(m_uri, "bonus"), 2);

  const std::string before = exportsOf(m_source.path());
  const CommandOutcome pull = cli(m_source.path(), {"server-pull", m_uri});
  EXPECT_EQ(pull.exitCode, 1);
  EXPECT_NE(pull.err.find("связей: 6, итогов: 2"), std::string::npos) << pull.err;
  EXPECT_EQ(exportsOf(m_source.path()), before);
}

TEST_F(ServerCopyTest, APushThatFailsHalfWayLeavesTheServerLogEmpty) {
  ASSERT_EQ(cli(m_source.path(), {"generate", "--count", "5000"}).exitCode, 0);
  // The server stops taking places after the contacts have all gone in.
  sql("CREATE FUNCTION public.refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
      " IF NEW.contact > 2500 THEN RAISE EXCEPTION 'disk of the club server is full'; END IF;"
      " RETURN NEW; END $$");
  sql("CREATE TRIGGER refuse BEFORE INSERT ON jurnal.places FOR EACH ROW"
      " EXECUTE FUNCTION public.refuse()");
  const CommandOutcome push = cli(m_source.path(), {"server-push", m_uri});
  EXPECT_EQ(push.exitCode, 1);
  EXPECT_NE(push.err.find("журнал на сервере остался пустым"), std::string::npos) << push.err;
  EXPECT_NE(push.err.find("disk of the club server is full"), std::string::npos) << push.err;
  for (const char* table : {"contacts", "extras", "places", "seen", "bonus"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(serverCount(m_uri, table), 0);
  }

  // Nothing half done stands in the way of the next push.
  sql("DROP TRIGGER refuse ON jurnal.places");
  const CommandOutcome retry = cli(m_source.path(), {"server-push", m_uri});
  EXPECT_EQ(retry.exitCode, 0) << retry.err;
  EXPECT_EQ(serverCount(m_uri, "contacts"), 5000);
  EXPECT_EQ(serverCount(m_uri, "places"), 5000);
}

}  // namespace
}  // namespace jurnal
