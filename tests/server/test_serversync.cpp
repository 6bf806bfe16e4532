// Two positions, each with its copy of one server log in a data folder of its own: what one logs,
// changes and removes reaches the other with its kept fields and place; a link that is down or
// breaks in the middle of a send loses nothing and stores nothing twice; two changes of one
// contact end in a conflict the second position is told of; the first link of a folder takes
// the server log or fills it, and refuses to mix two logs; three jurnal-cli processes logging at
// once end with one log. Writes made straight on the server log keep to the version fetched and
// reach the copies.
#include <poll.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "core/files/bonustotals.h"
#include "core/files/jurnalfile.h"
#include "core/files/loglock.h"
#include "core/jurnaltxt/textexport.h"
#include "core/server/pgconnection.h"
#include "core/server/serverbonus.h"
#include "core/server/serverjurnal.h"
#include "core/server/serverlog.h"
#include "core/server/serverschema.h"
#include "core/server/serversync.h"
#include "core/sqlite/sqlitestatement.h"
#include "core/storagetestsupport.h"
#include "server/servercli.h"
#include "server/servertestsupport.h"
#include "support/commandrun.h"
#include "support/testcontact.h"

namespace jurnal {
namespace {

using namespace test;

// A position's log as its windows write it (with the outbox's triggers of a linked copy).
class Form {
 public:
  explicit Form(const std::string& folder) : m_file(folder) {
    EXPECT_EQ(m_file.open(OpenMode::ReadWrite), OpenOutcome::Ok) << m_file.lastError().text();
  }
  std::int64_t log(const test::Contact& c, const ContactPlace* given = nullptr) {
    std::int64_t id = 0;
    EXPECT_TRUE(m_file.insert(makeContact(c), &id, given));
    return id;
  }
  // The contact whose callsign is `call` (0: none).
  std::int64_t find(std::string_view call) {
    for (const JurnalRow& row :
         m_file.read({JurKey::Index, {}, {}, {}}, std::nullopt, true, true, 100000))
      if (fieldText(row.rec.radio) == call) return row.id;
    return 0;
  }
  JurnalFile& file() { return m_file; }

 private:
  JurnalFile m_file;
};

class ServerSyncTest : public test::ServerTest {
 protected:
  void SetUp() override {
    test::ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    makeLog(m_uri);
  }
  static void makeLog(const std::string& uri) {
    PgConnection db;
    ASSERT_TRUE(connectServerLog(db, uri, {}));
    bool created = false;
    ASSERT_TRUE(ServerSchema::create(db, created));
  }
  std::unique_ptr<ServerSync> link(const testing::TempFolder& folder) {
    auto sync = std::make_unique<ServerSync>(folder.path(), m_uri);
    const Result r = sync->connect();
    EXPECT_TRUE(r) << r.text();
    return sync;
  }
  static SyncCounts round(ServerSync& sync) {
    SyncCounts counts;
    Result r = sync.sendPending(counts);
    EXPECT_TRUE(r) << r.text();
    r = sync.receive(counts);
    EXPECT_TRUE(r) << r.text();
    return counts;
  }
  // Every key order of the folder's log, as the export line of each contact in that order.
  static std::vector<std::string> keyOrders(const std::string& folder) {
    JurnalFile file(folder);
    EXPECT_EQ(file.open(OpenMode::ReadOnly), OpenOutcome::Ok);
    std::vector<std::string> out;
    for (int k = 0; k < kJurKeyCount; ++k) {
      out.push_back("== " + std::string(jurKeyDescription(static_cast<JurKey>(k))));
      for (const JurnalRow& row :
           file.read({static_cast<JurKey>(k), {}, {}, {}}, std::nullopt, true, true, 100000))
        out.push_back(exportLine(row.rec));
    }
    return out;
  }
  static std::string exported(const std::string& folder) {
    const CommandOutcome r = cli(folder, {"export", folder + "/out.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return fileText(folder + "/out.txt");
  }
  long long serverValue(const std::string& sql) { return serverInteger(m_uri, sql); }
  std::vector<std::string> serverCalls() {
    PgConnection db;
    EXPECT_TRUE(db.connect(m_uri));
    const PgResult r = db.exec("SELECT radio FROM jurnal.contacts ORDER BY id");
    std::vector<std::string> calls;
    calls.reserve(static_cast<std::size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i) calls.emplace_back(r.text(i, 0));
    return calls;
  }

  testing::TempFolder m_a;
  testing::TempFolder m_b;
};

TEST_F(ServerSyncTest, WhatOnePositionLogsChangesAndRemovesReachesTheOther) {
  auto a = link(m_a);
  auto b = link(m_b);
  std::int64_t kept = 0, changed = 0, gone = 0;
  {
    Form form(m_a.path());
    ContactPlace given;
    given.dxcc = 339;
    given.cqZone = 25;
    given.continent = "AS";
    given.fromFile = ContactPlace::kDxcc | ContactPlace::kCqZone | ContactPlace::kContinent;
    kept = form.log({.date = 45000, .band = 14.074, .radio = "JA1AA", .qth = "Tokyo"}, &given);
    ASSERT_TRUE(form.file().extras().set(kept, "MODE", "FT8"));
    ASSERT_TRUE(form.file().extras().set(kept, "NAME", "Пётр\tтаб"));
    changed = form.log({.date = 45000,
                        .band = 7.05,
                        .radio = "ua3abc",
                        .qth = "москва",
                        .diplom = "р-150-с",
                        .bonus = 2,
                        .remarks = "ёлка"});
    gone = form.log({.date = 45001, .band = 3.6, .radio = "RA9ABC"});
    form.log({.date = 44999, .band = 7.05, .radio = "UA3ABC", .qth = "Москва", .qslRes = "#"});
  }
  EXPECT_EQ(a->pendingCount(), 4);
  EXPECT_EQ(round(*a).sent, 4);
  EXPECT_EQ(a->pendingCount(), 0);
  EXPECT_EQ(round(*b).received, 4);
  {
    Form form(m_b.path());
    const std::int64_t there = form.find("JA1AA");
    ASSERT_NE(there, 0);
    EXPECT_EQ(form.file().extras().get(there, "MODE"), "FT8");
    EXPECT_EQ(form.file().extras().get(there, "NAME"), "Пётр\tтаб");
    const std::optional<ContactPlace> place = form.file().countries().get(there);
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->dxcc, 339);
    EXPECT_EQ(place->cqZone, 25);
    EXPECT_EQ(place->continent, "AS");
  }
  {
    Form form(m_a.path());
    ASSERT_TRUE(form.file().update(
        changed, makeContact({.date = 45000, .band = 7.05, .radio = "UA3ABC/P", .qth = "Тверь"})));
    ASSERT_TRUE(form.file().extras().set(kept, "MODE", "CW"));
    ASSERT_TRUE(form.file().extras().set(kept, "NAME", ""));
    ASSERT_TRUE(form.file().remove(gone));
  }
  const SyncCounts sent = round(*a);
  EXPECT_EQ(sent.sent, 3);
  const SyncCounts taken = round(*b);
  EXPECT_EQ(taken.received, 2);
  EXPECT_EQ(taken.removed, 1);
  {
    Form form(m_b.path());
    EXPECT_EQ(form.find("RA9ABC"), 0);
    EXPECT_EQ(form.find("ua3abc"), 0);
    ASSERT_NE(form.find("UA3ABC/P"), 0);
    const std::int64_t there = form.find("JA1AA");
    EXPECT_EQ(form.file().extras().get(there, "MODE"), "CW");
    EXPECT_EQ(form.file().extras().get(there, "NAME"), "");
    EXPECT_EQ(unsentChanges(form.file()), 0);
    EXPECT_TRUE(isLinkedCopy(form.file()));
  }
  EXPECT_EQ(keyOrders(m_b.path()), keyOrders(m_a.path()));
  const std::string text = exported(m_a.path());
  EXPECT_NE(text.find("UA3ABC/P"), std::string::npos);
  EXPECT_EQ(exported(m_b.path()), text);
  // Nothing of what was applied at B goes back.
  EXPECT_EQ(b->pendingCount(), 0);
  EXPECT_EQ(round(*b).sent, 0);
}

TEST_F(ServerSyncTest, WritesStraightToTheServerKeepToTheVersionFetchedAndReachTheCopies) {
  auto a = link(m_a);
  {
    Form form(m_a.path());
    ContactPlace given;
    given.dxcc = 339;
    given.fromFile = ContactPlace::kDxcc;
    const std::int64_t id =
        form.log({.date = 45000, .band = 14.074, .radio = "JA1AA", .qth = "Tokyo"}, &given);
    ASSERT_TRUE(form.file().extras().set(id, "MODE", "FT8"));
  }
  ASSERT_EQ(round(*a).sent, 1);
  // Two operators working straight on the server log.
  PgConnection db1, db2;
  ASSERT_TRUE(connectServerLog(db1, m_uri, {}));
  ASSERT_TRUE(connectServerLog(db2, m_uri, {}));
  ServerJurnal one(db1), two(db2);
  const std::optional<JurnalRow> row = one.first({JurKey::Radio, {}, {}, "JA1AA"});
  ASSERT_TRUE(row);
  const std::int64_t id = row->id;
  JurnalRecord osaka = row->rec, kyoto = row->rec;
  setField(osaka.qth, "Osaka");
  setField(kyoto.qth, "Kyoto");
  ASSERT_TRUE(two.fetch(id));
  // Not fetched by the first: the contact as it stands is changed.
  ASSERT_TRUE(one.update(id, osaka));
  const Result late = two.update(id, kyoto);
  EXPECT_EQ(late.code(), MessageCode::ServerChangedMeanwhile);
  EXPECT_NE(late.text().find("JA1AA"), std::string::npos) << late.text();
  ASSERT_TRUE(two.fetch(id));
  EXPECT_EQ(fieldText(two.fetch(id)->qth), "Osaka");  // the first change stands
  // Fields kept by the first on the contact as it stands, without undoing the other's change,
  // and as a version of their own.
  ASSERT_TRUE(two.update(id, osaka));
  ASSERT_TRUE(one.keep(id, {{"GRIDSQUARE", "PM95"}}));
  EXPECT_EQ(two.keptField(id, "GRIDSQUARE"), "PM95");
  EXPECT_EQ(two.keptField(id, "MODE"), "FT8");
  EXPECT_EQ(two.update(id, kyoto).code(), MessageCode::ServerChangedMeanwhile);

  std::int64_t added = 0;
  ASSERT_TRUE(two.insert(makeContact({.date = 45001, .band = 7.05, .radio = "RA9ABC"}), &added));
  EXPECT_EQ(fieldText(one.fetch(added)->radio), "RA9ABC");
  EXPECT_EQ(round(*a).received, 2);
  {
    // The position's copy follows, and the change kept the contact's fields and place.
    Form form(m_a.path());
    const std::int64_t there = form.find("JA1AA");
    ASSERT_NE(there, 0);
    EXPECT_EQ(fieldText(form.file().fetch(there)->qth), "Osaka");
    EXPECT_EQ(form.file().extras().get(there, "MODE"), "FT8");
    const std::optional<ContactPlace> place = form.file().countries().get(there);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->dxcc, 339);
    EXPECT_NE(form.find("RA9ABC"), 0);
  }

  ASSERT_TRUE(two.fetch(id));
  ASSERT_TRUE(two.remove(id));
  EXPECT_EQ(one.update(id, kyoto).code(), MessageCode::StoreRecordNotFound);
  EXPECT_FALSE(one.fetch(id));
  EXPECT_EQ(round(*a).removed, 1);
  EXPECT_EQ(Form(m_a.path()).find("JA1AA"), 0);
  EXPECT_EQ(one.count(), 1);
}

TEST_F(ServerSyncTest, TotalsRebuiltByTwoPositionsAtOnceAreTheLogsOnce) {
  PgConnection db;
  ASSERT_TRUE(connectServerLog(db, m_uri, {}));
  ServerJurnal log(db);
  const char* const names[] = {"R-6-K", "r-6-k", "W-100-U", "Р-дон", "P-100-O"};
  const auto addContacts = [&log, &names](int from, int n) {
    for (int i = from; i < from + n; ++i) {
      const Contact c{.date = 45000 + i,
                      .radio = "UA1AAA",
                      .diplom = names[i % 5],
                      .bonus = static_cast<std::int16_t>(i % 7)};
      ASSERT_TRUE(log.insert(makeContact(c)));
    }
  };
  addContacts(0, 50);
  // Two positions rebuild over and over while a third logs, then once more each.
  std::atomic<bool> logged{false};
  std::atomic<int> failures{0};
  const auto rebuilder = [&] {
    PgConnection mine, totals;
    if (!connectServerLog(mine, m_uri, {}) || !connectServerLog(totals, m_uri, {})) {
      ++failures;
      return;
    }
    ServerJurnal contacts(mine);
    ServerBonus bonus(totals);
    bool last = false;
    do {
      last = logged;
      if (!rebuildBonusTotals(contacts, bonus)) ++failures;
    } while (!last);
  };
  std::thread one(rebuilder), two(rebuilder);
  addContacts(50, 100);
  logged = true;
  one.join();
  two.join();
  EXPECT_EQ(failures, 0);

  std::vector<BonusRecord> expected;
  ASSERT_TRUE(log.diplomaTotals(expected));
  ASSERT_EQ(expected.size(), 4u);  // the two spellings of R-6-K are one diploma
  PgConnection reader;
  ASSERT_TRUE(connectServerLog(reader, m_uri, {}));
  ServerBonus bonus(reader);
  const std::vector<BonusRow> stored = bonus.readAll();
  ASSERT_EQ(stored.size(), expected.size());
  int points = 0;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(fieldText(stored[i].rec.diplomName), fieldText(expected[i].diplomName));
    EXPECT_EQ(stored[i].rec.summa.get(), expected[i].summa.get());
    points += stored[i].rec.summa.get();
  }
  int loggedPoints = 0;
  for (int i = 0; i < 150; ++i) loggedPoints += i % 7;
  EXPECT_EQ(points, loggedPoints);
}

TEST_F(ServerSyncTest, AWriteAtOnePositionIsHeardAtTheOtherWithoutAsking) {
  auto a = link(m_a);
  auto b = link(m_b);
  bool notified = true;
  ASSERT_TRUE(b->takeNotifications(notified));
  EXPECT_FALSE(notified);
  Form(m_a.path()).log({.date = 45000, .radio = "UA1AAA"});
  round(*a);
  pollfd wait{b->socket(), POLLIN, 0};
  ASSERT_EQ(::poll(&wait, 1, 5000), 1);
  ASSERT_TRUE(b->takeNotifications(notified));
  EXPECT_TRUE(notified);
  SyncCounts counts;
  ASSERT_TRUE(b->receive(counts));
  EXPECT_EQ(counts.received, 1);
  EXPECT_NE(Form(m_b.path()).find("UA1AAA"), 0);
}

TEST_F(ServerSyncTest, LoggingGoesOnWhileTheServerIsDownAndEveryContactIsStoredOnceInOrder) {
  auto a = link(m_a);
  Form form(m_a.path());
  form.log({.date = 45000, .radio = "UA1AAA"});
  round(*a);
  ASSERT_TRUE(test::serverCluster().stopImmediately()) << test::serverCluster().why();
  const char* calls[] = {"UA1AAB", "UA1AAC", "UA1AAD", "UA1AAE"};
  for (const char* call : calls) form.log({.date = 45001, .radio = call});
  // A change of one of them waits inside its insert.
  ASSERT_TRUE(
      form.file().update(form.find("UA1AAC"),
                         makeContact({.date = 45001, .radio = "UA1AAC", .remarks = "исправлено"})));
  EXPECT_EQ(unsentChanges(form.file()), 4);
  SyncCounts counts;
  EXPECT_FALSE(a->sendPending(counts));
  EXPECT_EQ(a->pendingCount(), 4);
  // Counted without a link, as the status bar asks; a folder without a log stays without one.
  EXPECT_EQ(ServerSync(m_a.path(), m_uri).pendingCount(), 4);
  EXPECT_EQ(ServerSync(m_b.path(), m_uri).pendingCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(m_b.path() + "/JURNAL.db"));
  ASSERT_TRUE(test::serverCluster().startAgain()) << test::serverCluster().why();

  ASSERT_TRUE(a->connect());
  EXPECT_EQ(round(*a).sent, 4);
  EXPECT_EQ(serverCalls(),
            (std::vector<std::string>{"UA1AAA", "UA1AAB", "UA1AAC", "UA1AAD", "UA1AAE"}));
  EXPECT_EQ(serverValue("SELECT count(*) FROM jurnal.contacts WHERE remarks = 'исправлено'"), 1);
  EXPECT_EQ(unsentChanges(form.file()), 0);
}

TEST_F(ServerSyncTest, ALinkLostInTheMiddleOfSendingLosesNothingAndStoresNothingTwice) {
  auto a = link(m_a);
  constexpr int kContacts = 16000;  // several batches
  {
    Form form(m_a.path());
    ASSERT_TRUE(form.file().begin());
    for (int i = 0; i < kContacts; ++i)
      form.log({.date = 45000, .band = 14.0, .radio = "UA" + std::to_string(100000 + i)});
    ASSERT_TRUE(form.file().commit());
  }
  // The link's backend is killed once the server holds part of the queue.
  std::atomic<bool> killed{false};
  std::thread killer([&] {
    PgConnection db;
    if (!db.connect(m_uri)) return;
    for (int tries = 0; tries < 20000 && !killed; ++tries) {
      const PgResult n = db.exec("SELECT count(*) FROM jurnal.contacts");
      if (n.ok() && n.integer(0, 0) > 0) {
        db.run(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
            " WHERE application_name = 'jurnal' AND pid <> pg_backend_pid()");
        killed = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  SyncCounts first;
  const Result broken = a->sendPending(first);
  killed = true;
  killer.join();
  EXPECT_FALSE(broken) << "the send ran to its end before the link was cut";
  const long long stored = serverValue("SELECT count(*) FROM jurnal.contacts");
  EXPECT_GT(stored, 0);
  EXPECT_LT(stored, kContacts);
  EXPECT_EQ(a->pendingCount(), kContacts - first.sent);

  ASSERT_TRUE(a->connect());
  round(*a);
  EXPECT_EQ(a->pendingCount(), 0);
  EXPECT_EQ(serverValue("SELECT count(*) FROM jurnal.contacts"), kContacts);
  EXPECT_EQ(serverValue("SELECT count(DISTINCT radio) FROM jurnal.contacts"), kContacts);
  // In the order logged.
  const std::vector<std::string> calls = serverCalls();
  EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));
}

TEST_F(ServerSyncTest, AnInsertWhoseAnswerWasLostGoesAgainAsAChangeNotASecondContact) {
  auto a = link(m_a);
  Form form(m_a.path());
  const std::int64_t id = form.log({.date = 45000, .radio = "UA1AAA"});
  round(*a);
  // The server stored it; the copy, as after an answer lost on the way, still waits to send it,
  // and the operator changed it since.
  ASSERT_EQ(sqlite3_exec(form.file().connection(),
                         "UPDATE jurnal_uid SET seq = NULL;"
                         " INSERT INTO jurnal_outbox(contact, uid, op) SELECT contact, uid,"
                         " 'insert' FROM jurnal_uid",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_TRUE(
      form.file().update(id, makeContact({.date = 45000, .radio = "UA1AAA", .qth = "Тула"})));
  round(*a);
  round(*a);
  EXPECT_EQ(serverValue("SELECT count(*) FROM jurnal.contacts"), 1);
  EXPECT_EQ(serverValue("SELECT count(*) FROM jurnal.contacts WHERE qth = 'Тула'"), 1);
  EXPECT_EQ(a->pendingCount(), 0);
}

TEST_F(ServerSyncTest, TheSecondOfTwoChangesOfOneContactIsToldAndTheServersStands) {
  auto a = link(m_a);
  auto b = link(m_b);
  {
    Form form(m_a.path());
    form.log({.date = 45000, .radio = "UA1AAA"});
    form.log({.date = 45000, .radio = "UA1BBB"});
  }
  round(*a);
  round(*b);
  Form atA(m_a.path());
  Form atB(m_b.path());
  ASSERT_TRUE(atA.file().update(atA.find("UA1AAA"),
                                makeContact({.date = 45000, .radio = "UA1AAA", .qth = "A"})));
  ASSERT_TRUE(atB.file().update(atB.find("UA1AAA"),
                                makeContact({.date = 45000, .radio = "UA1AAA", .qth = "B"})));
  ASSERT_TRUE(atA.file().remove(atA.find("UA1BBB")));
  ASSERT_TRUE(atB.file().update(atB.find("UA1BBB"),
                                makeContact({.date = 45000, .radio = "UA1BBB", .qth = "B"})));
  round(*a);
  SyncCounts counts;
  ASSERT_TRUE(b->sendPending(counts));
  EXPECT_EQ(counts.sent, 0);
  std::vector<SyncConflict> conflicts = b->takeConflicts();
  ASSERT_EQ(conflicts.size(), 2u);
  EXPECT_FALSE(conflicts[0].removedMeanwhile);
  EXPECT_EQ(fieldText(conflicts[0].mine.qth), "B");
  EXPECT_TRUE(conflicts[1].removedMeanwhile);
  EXPECT_EQ(fieldText(conflicts[1].mine.radio), "UA1BBB");
  ASSERT_TRUE(b->receive(counts));
  EXPECT_TRUE(b->takeConflicts().empty());
  const std::optional<JurnalRecord> shown = atB.file().fetch(atB.find("UA1AAA"));
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(fieldText(shown->qth), "A");
  EXPECT_EQ(atB.find("UA1BBB"), 0);
  EXPECT_EQ(serverValue("SELECT count(*) FROM jurnal.contacts WHERE qth = 'B'"), 0);
}

TEST_F(ServerSyncTest, AChangeMadeHereWhileTheServersChangeArrivesIsAConflictToo) {
  auto a = link(m_a);
  auto b = link(m_b);
  Form atA(m_a.path());
  atA.log({.date = 45000, .radio = "UA1AAA"});
  round(*a);
  round(*b);
  Form atB(m_b.path());
  ASSERT_TRUE(atA.file().update(atA.find("UA1AAA"),
                                makeContact({.date = 45000, .radio = "UA1AAA", .qth = "A"})));
  round(*a);
  ASSERT_TRUE(atB.file().update(atB.find("UA1AAA"),
                                makeContact({.date = 45000, .radio = "UA1AAA", .qth = "B"})));
  // B takes the server's change before sending its own.
  SyncCounts counts;
  ASSERT_TRUE(b->receive(counts));
  const std::vector<SyncConflict> conflicts = b->takeConflicts();
  ASSERT_EQ(conflicts.size(), 1u);
  EXPECT_EQ(fieldText(conflicts[0].mine.qth), "B");
  EXPECT_EQ(fieldText(atB.file().fetch(atB.find("UA1AAA"))->qth), "A");
  EXPECT_EQ(b->pendingCount(), 0);
}

TEST_F(ServerSyncTest, TheFirstLinkTakesTheServerLogOrFillsItAndNeverMixesTwoLogs) {
  {
    // A copy holding contacts fills the empty server log.
    JurnalFile single(m_a.path());
    ASSERT_TRUE(single.create());
    ASSERT_EQ(single.open(OpenMode::ReadWrite), OpenOutcome::Ok);
    for (const char* call : {"UA1AAA", "UA1AAB", "UA1AAC"})
      ASSERT_TRUE(single.insert(makeContact({.date = 45000, .radio = call})));
  }
  auto a = link(m_a);
  EXPECT_EQ(round(*a).sent, 3);
  EXPECT_EQ(serverCalls(), (std::vector<std::string>{"UA1AAA", "UA1AAB", "UA1AAC"}));
  // An empty copy takes the server log.
  auto b = link(m_b);
  EXPECT_EQ(round(*b).received, 3);
  EXPECT_EQ(exported(m_b.path()), exported(m_a.path()));

  // Both holding contacts, never linked: refused, both untouched.
  testing::TempFolder c;
  {
    JurnalFile single(c.path());
    ASSERT_TRUE(single.create());
    ASSERT_EQ(single.open(OpenMode::ReadWrite), OpenOutcome::Ok);
    ASSERT_TRUE(single.insert(makeContact({.date = 45000, .radio = "DL1XYZ"})));
  }
  ServerSync both(c.path(), m_uri);
  const Result refused = both.connect();
  EXPECT_EQ(refused.code(), MessageCode::LinkBothHold) << refused.text();
  EXPECT_EQ(serverValue("SELECT count(*) FROM jurnal.contacts"), 3);
  {
    JurnalFile single(c.path());
    ASSERT_EQ(single.open(OpenMode::ReadWrite), OpenOutcome::Ok);
    EXPECT_FALSE(isLinkedCopy(single));
    EXPECT_EQ(single.count(), 1);
  }
  // A copy of one server log linked to another: refused, untouched.
  const std::string otherDb = test::serverCluster().createDatabase();
  const std::string otherUri = test::serverCluster().uri(otherDb);
  makeLog(otherUri);
  ServerSync other(m_b.path(), otherUri);
  const Result mixed = other.connect();
  EXPECT_EQ(mixed.code(), MessageCode::LinkOtherLog) << mixed.text();
  EXPECT_FALSE(other.isConnected());
  PgConnection db;
  ASSERT_TRUE(db.connect(otherUri));
  EXPECT_EQ(db.exec("SELECT count(*) FROM jurnal.contacts").integer(0, 0), 0);
  EXPECT_EQ(exported(m_b.path()), exported(m_a.path()));
}

// Three positions log at once through jurnal-cli (imports of their own exchange files) and then
// exchange: each copy ends with every contact, the server with each one once.
TEST_F(ServerSyncTest, ThreeCliPositionsLoggingAtOnceEndWithOneLog) {
  testing::TempFolder folders[3];
  constexpr int kEach = 40;
  for (int p = 0; p < 3; ++p) {
    const CommandOutcome linked = cli(folders[p].path(), {"server-link", m_uri});
    ASSERT_EQ(linked.exitCode, 0) << linked.err;
    EXPECT_EQ(linked.out, "sent\t0\nreceived\t0\nremoved\t0\nconflicts\t0\npending\t0\n");
    // The position's own contacts, as an exchange file made by another log.
    testing::TempFolder source;
    {
      JurnalFile file(source.path());
      ASSERT_TRUE(file.create());
      ASSERT_EQ(file.open(OpenMode::ReadWrite), OpenOutcome::Ok);
      for (int i = 0; i < kEach; ++i) {
        const std::string call = "R" + std::to_string(p + 1) + "A" + std::to_string(100 + i);
        const JurnalRecord rec =
            makeContact({.date = 45000 + i % 3, .band = 14.0 + p, .radio = call, .uts = 600 + i});
        ASSERT_TRUE(file.insert(rec));
      }
    }
    const std::string text = exported(source.path());
    std::ofstream(folders[p].path() + "/jurnal.txt", std::ios::binary) << text;
  }
  std::vector<std::future<CommandOutcome>> runs;
  for (auto& folder : folders)
    runs.push_back(
        std::async(std::launch::async, [&folder] { return cli(folder.path(), {"import"}); }));
  for (auto& run : runs) ASSERT_EQ(run.get().exitCode, 0);
  runs.clear();
  for (auto& folder : folders)
    runs.push_back(std::async(std::launch::async, [&folder, this] {
      return cli(folder.path(), {"server-sync", m_uri});
    }));
  for (auto& run : runs) {
    const CommandOutcome r = run.get();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("sent\t" + std::to_string(kEach) + "\n"), std::string::npos) << r.out;
  }
  for (auto& folder : folders) {
    const CommandOutcome r = cli(folder.path(), {"server-sync", m_uri});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("pending\t0\n"), std::string::npos) << r.out;
  }
  EXPECT_EQ(serverValue("SELECT count(*) FROM jurnal.contacts"), 3 * kEach);
  EXPECT_EQ(serverValue("SELECT count(DISTINCT radio) FROM jurnal.contacts"), 3 * kEach);
  // Contacts of equal keys may stand in another order at each position (each took its own
  // first): the same lines, not the same order.
  std::multiset<std::string> first;
  for (int p = 0; p < 3; ++p) {
    std::istringstream text(exported(folders[p].path()));
    std::multiset<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.insert(line);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(3 * kEach));
    if (p == 0) first = lines;
    EXPECT_EQ(lines, first);
  }
  // server-sync links no folder by itself.
  testing::TempFolder unlinked;
  const CommandOutcome refused = cli(unlinked.path(), {"server-sync", m_uri});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("server-link"), std::string::npos) << refused.err;
  // Nor is a folder linked while another program has its log open: that program's writes would
  // never be queued. A linked folder goes on working beside it.
  LogLock held;
  ASSERT_TRUE(held.lockShared(unlinked.path()));
  const CommandOutcome busy = cli(unlinked.path(), {"server-link", m_uri});
  EXPECT_EQ(busy.exitCode, 1);
  EXPECT_NE(busy.err.find("open in another program"), std::string::npos) << busy.err;
  EXPECT_EQ(cli(unlinked.path(), {"server-sync", m_uri}).exitCode, 1);
  LogLock beside;
  ASSERT_TRUE(beside.lockShared(folders[0].path()));
  EXPECT_EQ(cli(folders[0].path(), {"server-link", m_uri}).exitCode, 0);
}

}  // namespace
}  // namespace jurnal
