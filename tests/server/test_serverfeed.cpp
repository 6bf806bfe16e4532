// The server's change feed: inserts stored once by uid, changes and removals refused when another
// position changed or removed the contact first, a batch that fails half-way leaving nothing,
// changes read back in version order page by page, two writers at once never making a reader
// skip a version, a write notifying a listener, and the versions of an upgraded or pushed log.
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <libpq-fe.h>
#include <map>
#include <set>
#include <thread>

#include "core/files/jurnalfile.h"
#include "core/server/pgconnection.h"
#include "core/server/serverfeed.h"
#include "core/server/serverlog.h"
#include "core/server/serverschema.h"
#include "core/storagetestsupport.h"
#include "server/servertestsupport.h"
#include "support/commandrun.h"
#include "support/testcontact.h"

namespace jurnal {
namespace {

using Extras = std::vector<std::pair<std::string, std::string>>;

// Builds a contact to send to the feed from a test contact, with its uid, optional kept fields as
// name/value pairs and optional place.
ServerContact contactOf(const std::string& uid, const test::Contact& c, Extras extras = {},
                        std::optional<ContactPlace> place = std::nullopt) {
  ServerContact out;
  out.uid = uid;
  out.record = test::makeContact(c);
  out.extras = std::move(extras);
  out.place = std::move(place);
  return out;
}

// An insert carries base version 0: it is matched on the server by uid alone, as the tests below
// show.
FeedChange insertOf(ServerContact contact) {
  return {FeedOp::Insert, 0, std::move(contact)};
}
// `base` is the version the sending position last saw of the contact; the feed stores the change
// only while that is still the contact's current version, else it answers ChangedMeanwhile or
// RemovedMeanwhile.
FeedChange updateOf(std::int64_t base, ServerContact contact) {
  return {FeedOp::Update, base, std::move(contact)};
}
// A removal needs only the uid; the record, extras and place stay default.
FeedChange removalOf(std::int64_t base, const std::string& uid) {
  FeedChange c{FeedOp::Remove, base, {}};
  c.contact.uid = uid;
  return c;
}

// The zones are fixed at 16 and 29 for every place built here, and only the DXCC is marked as
// given by a file.
ContactPlace placeOf(int dxcc, const char* continent, const char* wpx) {
  ContactPlace p;
  p.dxcc = dxcc;
  p.cqZone = 16;
  p.ituZone = 29;
  p.continent = continent;
  p.wpx = wpx;
  p.fromFile = ContactPlace::kDxcc;
  return p;
}

// Names each outcome by indexing with its enum value, so kNames must follow the order of
// FeedOutcome's enumerators. Each name is followed by a space, hence the trailing space in every
// expected string.
std::string outcomes(const std::vector<FeedResult>& results) {
  static const char* const kNames[] = {"Stored", "AlreadyStored", "ChangedMeanwhile",
                                       "RemovedMeanwhile"};
  std::string out;
  for (const FeedResult& r : results) out += std::string(kNames[static_cast<int>(r.outcome)]) + " ";
  return out;
}

// Waits until the connection's socket has something to read (false: nothing within `ms`).
bool readable(PgConnection& db, int ms) {
  // poll returns 0 on timeout and -1 on error, and both give false here.
  pollfd fd{PQsocket(db.handle()), POLLIN, 0};
  return poll(&fd, 1, ms) > 0;
}

class ServerFeedTest : public test::ServerTest {
 protected:
  // The base SetUp gives the test its own empty database; the schema is made on it through m_db
  // before each test body runs.
  void SetUp() override {
    test::ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    connect(m_db);
    bool created = false;
    ASSERT_TRUE(ServerSchema::create(m_db, created));
  }
  // An ASSERT inside a void helper returns only from the helper, so a caller goes on with an
  // unconnected `db`.
  void connect(PgConnection& db) { ASSERT_TRUE(connectServerLog(db, m_uri, {})); }

  // A fresh ServerFeed over m_db for each call; a failed send is recorded as a failure, and the
  // returned results may then be empty.
  std::vector<FeedResult> send(const std::vector<FeedChange>& changes) {
    std::vector<FeedResult> results;
    const Result r = ServerFeed(m_db).send(changes, results);
    EXPECT_TRUE(r) << r.text();
    return results;
  }
  // The default limit of 1000 is above every count these tests write through it, so one call
  // returns all changes after `after`.
  FeedChanges changes(std::int64_t after, int limit = 1000) {
    FeedChanges out;
    const Result r = ServerFeed(m_db).changesSince(after, limit, out);
    EXPECT_TRUE(r) << r.text();
    return out;
  }
  // Returns the first cell as text, or "" when the query failed or gave no rows.
  std::string query(const std::string& sql) {
    const PgResult r = m_db.exec(sql);
    EXPECT_TRUE(r.ok()) << r.message();
    return r.ok() && r.rows() > 0 ? std::string(r.text(0, 0)) : "";
  }
  // The summary the triggers keep, and the one the places give when counted afresh.
  void expectSeenFollowsPlaces() {
    // Turns a set of summary rows into one ordered string, dxcc/band/mode/qsl=n per row; coalesce
    // makes an empty set compare as '' on both sides.
    const char* kRows =
        "SELECT coalesce(string_agg(format('%s/%s/%s/%s=%s', dxcc, band, mode,"
        " qsl, n), ' ' ORDER BY dxcc, band, mode, qsl), '') FROM ";
    // The left side is the contacts column the server keeps in jurnal.seen, the right side the
    // same groups counted now from jurnal.places; they must match row for row.
    EXPECT_EQ(query(std::string(kRows) + "(SELECT dxcc, band, mode, qsl, contacts AS n"
                                         " FROM jurnal.seen) s"),
              query(std::string(kRows) + "(SELECT dxcc, band, mode, qsl, count(*) AS n"
                                         " FROM jurnal.places GROUP BY 1, 2, 3, 4) s"));
  }

  // The test's own connection, used by send, changes, query and SetUp.
  PgConnection m_db;
};

TEST_F(ServerFeedTest, AnInsertIsStoredOnceWithItsFieldsAndPlace) {
  const Extras extras = {{"MODE", "ft8"}, {"LOTW_QSL_RCVD", "Y"}, {"NOTES", "tab\there\n\\N"}};
  const ServerContact first = contactOf("a1",
                                        {.date = 45000,
                                         .band = 14.074,
                                         .radio = "UA3ABC",
                                         .qth = "Москва",
                                         .remarks = "ёлка",
                                         .qslRes = "#",
                                         .uts = 1234},
                                        extras, placeOf(54, "EU", "UA3"));
  const ServerContact second = contactOf("b2", {.date = 45001, .radio = "R1ABC/9"});
  // The third insert reuses uid "a1" with a different record: it is AlreadyStored and answers the
  // first insert's version, so the uid, not the content, decides.
  const std::vector<FeedResult> sent =
      send({insertOf(first), insertOf(second), insertOf(contactOf("a1", {.radio = "OTHER"}))});
  ASSERT_EQ(outcomes(sent), "Stored Stored AlreadyStored ");
  EXPECT_LT(sent[0].seq, sent[1].seq);
  EXPECT_EQ(sent[2].seq, sent[0].seq);

  // Sent again (the answer was lost on the way): nothing is written twice.
  const std::vector<FeedResult> again = send({insertOf(second), insertOf(first)});
  EXPECT_EQ(outcomes(again), "AlreadyStored AlreadyStored ");
  EXPECT_EQ(again[0].seq, sent[1].seq);
  EXPECT_EQ(query("SELECT count(*) FROM jurnal.contacts"), "2");
  // Three kept fields, all from the first contact; the second has none and the repeated inserts
  // added none.
  EXPECT_EQ(query("SELECT count(*) FROM jurnal.extras"), "3");

  const FeedChanges back = changes(0);
  ASSERT_EQ(back.changed.size(), 2U);
  // upTo is the highest version in the answer, here the second insert's.
  EXPECT_EQ(back.upTo, sent[1].seq);
  EXPECT_FALSE(back.more);
  EXPECT_EQ(back.changed[0].uid, "a1");
  EXPECT_EQ(back.changed[0].seq, sent[0].seq);
  EXPECT_TRUE(back.changed[0].record == first.record);
  // Kept fields come back ordered by name, not in the order they were sent.
  EXPECT_EQ(back.changed[0].extras,
            (Extras{{"LOTW_QSL_RCVD", "Y"}, {"MODE", "ft8"}, {"NOTES", "tab\there\n\\N"}}));
  EXPECT_EQ(back.changed[0].place, first.place);
  EXPECT_TRUE(back.changed[1].record == second.record);
  EXPECT_FALSE(back.changed[1].place);
  // The place row answers the worked and award questions: band, mode, confirmations too.
  EXPECT_EQ(query("SELECT band || ' ' || mode || ' ' || qsl FROM jurnal.places"), "20m FT8 3");
  expectSeenFollowsPlaces();

  // Inserts on both sides of a removal: two runs of inserts in one transaction.
  const std::vector<FeedResult> mixed =
      send({insertOf(contactOf("c3", {.radio = "UA3C"}, {{"MODE", "CW"}})), removalOf(0, "none"),
            insertOf(contactOf("c4", {.radio = "UA3D"}, {{"MODE", "SSB"}}))});
  EXPECT_EQ(outcomes(mixed), "Stored RemovedMeanwhile Stored ");
  EXPECT_EQ(query("SELECT string_agg(c.uid || '=' || e.value, ' ' ORDER BY c.uid)"
                  " FROM jurnal.contacts c JOIN jurnal.extras e ON e.contact = c.id"
                  " WHERE e.name = 'MODE'"),
            "a1=ft8 c3=CW c4=SSB");
}

TEST_F(ServerFeedTest, ChangesAndRemovalsAreRefusedWhenAnotherPositionWasFirst) {
  const std::vector<FeedResult> made =
      send({insertOf(contactOf("a", {.date = 1, .radio = "UA1A"}, {{"MODE", "CW"}},
                               placeOf(54, "EU", "UA1"))),
            insertOf(contactOf("b", {.date = 2, .radio = "UA2B"}, {}, placeOf(126, "EU", "UA2")))});
  ASSERT_EQ(outcomes(made), "Stored Stored ");
  const std::int64_t a = made[0].seq, b = made[1].seq;

  // Changed from the version it showed: a new version, fields and place replaced.
  const ServerContact changed =
      contactOf("a", {.date = 1, .radio = "UA1A", .remarks = "исправлено"}, {{"NAME", "Пётр"}},
                placeOf(54, "EU", "UA1"));
  // Based on a's current version, so it is stored and gets a new version.
  std::vector<FeedResult> r = send({updateOf(a, changed)});
  ASSERT_EQ(outcomes(r), "Stored ");
  const std::int64_t a2 = r[0].seq;
  // Versions come from one sequence across all contacts, so the change of a lands above b's
  // insert.
  EXPECT_GT(a2, b);

  // The other position still shows the first version: refused, nothing overwritten.
  r = send({updateOf(a, contactOf("a", {.date = 1, .radio = "UA1A", .remarks = "моё"})),
            removalOf(a, "a"), removalOf(b + 100, "b")});
  EXPECT_EQ(outcomes(r), "ChangedMeanwhile ChangedMeanwhile ChangedMeanwhile ");
  EXPECT_EQ(r[0].seq, a2);
  EXPECT_EQ(r[2].seq, b);

  // Removed, then changed or removed again elsewhere, or its insert sent once more.
  r = send({removalOf(b, "b"), updateOf(b, contactOf("b", {.radio = "UA2B"})), removalOf(b, "b"),
            insertOf(contactOf("b", {.radio = "UA2B"})), removalOf(0, "never-sent")});
  EXPECT_EQ(outcomes(r),
            "Stored RemovedMeanwhile RemovedMeanwhile RemovedMeanwhile RemovedMeanwhile ");
  EXPECT_EQ(r[1].seq, r[0].seq);
  EXPECT_EQ(r[4].seq, 0);

  // Only a remains among the changes; b appears in `removed` paired with its removal version.
  const FeedChanges now = changes(0);
  ASSERT_EQ(now.changed.size(), 1U);
  EXPECT_TRUE(now.changed[0].record == changed.record);
  EXPECT_EQ(now.changed[0].seq, a2);
  EXPECT_EQ(now.changed[0].extras, (Extras{{"NAME", "Пётр"}}));
  EXPECT_EQ(now.removed, (std::vector<std::pair<std::string, std::int64_t>>{{"b", r[0].seq}}));
  // The change replaced a's MODE with NAME, and b's place went with its removal, leaving one kept
  // field and one place.
  EXPECT_EQ(query("SELECT count(*) FROM jurnal.extras"), "1");
  EXPECT_EQ(query("SELECT count(*) FROM jurnal.places"), "1");
  // The mode went with the change: the summary counts the contact under no mode now.
  expectSeenFollowsPlaces();
  // a now has no MODE kept field, so no summary row carries a mode.
  EXPECT_EQ(query("SELECT string_agg(mode, ',') FROM jurnal.seen"), "");
}

TEST_F(ServerFeedTest, ABatchCutOffHalfWayLeavesNothingAndGoesInWholeWhenSentAgain) {
  const std::vector<FeedResult> made = send({insertOf(contactOf("x", {.radio = "UA1X"}))});
  ASSERT_EQ(outcomes(made), "Stored ");
  std::int64_t before = 0;
  // The version before the batch, to check afterwards that nothing newer appeared.
  ASSERT_TRUE(ServerFeed(m_db).lastVersion(before));

  // Another session holds the contact the batch changes: the batch stops there, its inserts
  // made, until its connection is killed.
  PgConnection holder, sender;
  // holder locks row x in an open transaction, so the batch's last change, the update of x, waits
  // on that lock after its 50 inserts.
  connect(holder);
  connect(sender);
  ASSERT_TRUE(holder.run("BEGIN"));
  ASSERT_TRUE(holder.run("SELECT 1 FROM jurnal.contacts WHERE uid = 'x' FOR UPDATE"));
  // The sender's backend pid, to find it waiting in pg_stat_activity and to terminate it.
  const std::string pid = std::to_string(PQbackendPID(sender.handle()));
  std::vector<FeedChange> batch;
  // 50 inserts and the one update of x.
  batch.reserve(51);
  for (int i = 0; i < 50; ++i)
    batch.push_back(insertOf(contactOf("n" + std::to_string(i), {.date = i, .radio = "RA9Z"},
                                       {{"MODE", "SSB"}}, placeOf(15, "AS", "RA9"))));
  batch.push_back(updateOf(made[0].seq, contactOf("x", {.radio = "UA1X", .remarks = "new"})));
  // Polls up to 500 times, 10 ms apart, for the sender to wait on a lock, then terminates its
  // backend whether or not it was seen waiting.
  std::thread killer([&] {
    PgConnection watcher;
    if (!watcher.connect(m_uri)) return;
    for (int i = 0; i < 500; ++i) {
      const PgResult waiting = watcher.exec(
          "SELECT 1 FROM pg_stat_activity WHERE pid = $1 AND wait_event_type = 'Lock'", {pid});
      if (waiting.rows() > 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    watcher.run("SELECT pg_terminate_backend($1)", {pid});
  });
  std::vector<FeedResult> results;
  // Blocks until the killer cuts the connection.
  const Result cut = ServerFeed(sender).send(batch, results);
  killer.join();
  // Releases the lock so the retried batch can change x.
  holder.run("ROLLBACK");
  EXPECT_EQ(cut.code(), MessageCode::ServerLinkLost) << cut.text();
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(query("SELECT count(*) FROM jurnal.contacts"), "1");
  // The two counts concatenated: x was inserted with no kept fields or place, so both stay 0 when
  // the cut batch left nothing.
  EXPECT_EQ(query("SELECT count(*) FROM jurnal.extras") + query("SELECT count(*) FROM jurnal.seen"),
            "00");
  const FeedChanges after = changes(before);
  EXPECT_TRUE(after.changed.empty() && after.removed.empty());

  // The position sends the same batch again over a new link: all of it goes in, once.
  const std::vector<FeedResult> retried = send(batch);
  EXPECT_EQ(std::count_if(retried.begin(), retried.end(),
                          [](const FeedResult& r) { return r.outcome == FeedOutcome::Stored; }),
            51);
  EXPECT_EQ(query("SELECT count(*) FROM jurnal.contacts"), "51");
  expectSeenFollowsPlaces();
}

TEST_F(ServerFeedTest, ChangesComeInVersionOrderPageByPage) {
  std::vector<FeedChange> five;
  for (int i = 1; i <= 5; ++i)
    five.push_back(insertOf(contactOf("c" + std::to_string(i), {.date = i, .radio = "UA9A"})));
  const std::vector<FeedResult> made = send(five);
  // The removal of c2 and the change of c3 take two new versions after c5's.
  const std::vector<FeedResult> later =
      send({removalOf(made[1].seq, "c2"),
            updateOf(made[2].seq, contactOf("c3", {.date = 33, .radio = "UA9A"}))});
  ASSERT_EQ(outcomes(later), "Stored Stored ");
  std::int64_t last = 0;
  ASSERT_TRUE(ServerFeed(m_db).lastVersion(last));
  EXPECT_EQ(last, later[1].seq);

  // Versions now: c1, c4, c5, the removal of c2, c3. Pages of two.
  struct Page {
    std::vector<std::string> changed;
    std::vector<std::string> removed;
    bool more;
  };
  // Two entries per page, counting changes and removals together: the second page holds c5 and the
  // removal of c2. The last page is empty with `more` false.
  const Page kPages[] = {
      {{"c1", "c4"}, {}, true}, {{"c5"}, {"c2"}, true}, {{"c3"}, {}, false}, {{}, {}, false}};
  std::int64_t after = 0;
  for (const Page& page : kPages) {
    SCOPED_TRACE(after);
    const FeedChanges got = changes(after, 2);
    std::vector<std::string> changed, removed;
    // The highest version seen across changes and removals, which upTo must equal.
    std::int64_t highest = after;
    for (const ServerContact& c : got.changed) {
      changed.push_back(c.uid);
      // Changes within a page come in strictly rising version order.
      EXPECT_GT(c.seq, highest);
      highest = c.seq;
    }
    for (const auto& [uid, seq] : got.removed) {
      removed.push_back(uid);
      highest = std::max(highest, seq);
    }
    EXPECT_EQ(changed, page.changed);
    EXPECT_EQ(removed, page.removed);
    EXPECT_EQ(got.more, page.more);
    EXPECT_EQ(got.upTo, highest);
    // The next page starts after this page's upTo.
    after = got.upTo;
  }
  EXPECT_EQ(after, last);
  // c3 is the fourth change (after c1, c4, c5) and carries its changed date 33.
  EXPECT_EQ(changes(0, 10).changed.at(3).record.date, 33);
}

TEST_F(ServerFeedTest, TwoWritersAtOnceNeverMakeAReaderSkipAVersion) {
  constexpr int kBatches = 60;
  // Counts writers still running; the reader makes one more full pass after it reaches 0.
  std::atomic<int> writing{2};
  // The versions each writer was given, one list per writer so the threads write to separate
  // vectors.
  std::vector<std::int64_t> stored[2];
  const auto writer = [&](int w) {
    PgConnection db;
    if (connectServerLog(db, m_uri, {})) {
      for (int b = 0; b < kBatches; ++b) {
        std::vector<FeedChange> batch;
        batch.reserve(3);
        for (int i = 0; i < 3; ++i)
          batch.push_back(insertOf(
              contactOf(std::to_string(w) + "-" + std::to_string(b) + "-" + std::to_string(i),
                        {.date = b, .radio = "UA1A"}, {{"MODE", "CW"}}, placeOf(54, "EU", "UA1"))));
        std::vector<FeedResult> results;
        // A failed send stops that writer; the size check below then fails.
        if (!ServerFeed(db).send(batch, results)) break;
        for (const FeedResult& r : results) stored[w].push_back(r.seq);
      }
    }
    --writing;
  };
  std::thread first(writer, 0), second(writer, 1);
  // A position reading along: each version exactly once, whatever the writers' interleaving.
  std::map<std::int64_t, int> seen;
  std::int64_t after = 0;
  // `last` is taken before the pass, so the pass that sees both writers finished still reads every
  // version they committed.
  for (bool last = false; !last;) {
    last = writing == 0;
    for (bool more = true; more;) {
      const FeedChanges got = changes(after, 4);
      // Counts each version seen; a version read twice shows as a count above 1, a skipped one as
      // missing from `got`.
      for (const ServerContact& c : got.changed) ++seen[c.seq];
      after = got.upTo;
      more = got.more;
    }
  }
  first.join();
  second.join();
  std::set<std::int64_t> expected;
  for (const auto& list : stored) expected.insert(list.begin(), list.end());
  // 2 writers × 60 batches × 3 inserts = 360 versions.
  ASSERT_EQ(expected.size(), 2U * kBatches * 3);
  std::set<std::int64_t> got;
  for (const auto& [seq, times] : seen) {
    EXPECT_EQ(times, 1) << seq;
    got.insert(seq);
  }
  EXPECT_EQ(got, expected);
  expectSeenFollowsPlaces();
}

TEST_F(ServerFeedTest, AWriteNotifiesAListenerAndALostListenerIsTold) {
  PgConnection listener;
  connect(listener);
  ServerFeed ears(listener);
  // After listen and before any write, takeNotifications reports nothing.
  ASSERT_TRUE(ears.listen());
  bool notified = true;
  ASSERT_TRUE(ears.takeNotifications(notified));
  EXPECT_FALSE(notified);

  ASSERT_EQ(outcomes(send({insertOf(contactOf("n1", {.radio = "UA1A"}))})), "Stored ");
  // Waits up to 5 s for the notification to reach the listener's socket.
  ASSERT_TRUE(readable(listener, 5000));
  ASSERT_TRUE(ears.takeNotifications(notified));
  EXPECT_TRUE(notified);

  // A batch that writes nothing says nothing.
  ASSERT_EQ(outcomes(send({insertOf(contactOf("n1", {.radio = "UA1A"}))})), "AlreadyStored ");
  // Gives a stray notification 300 ms to arrive; the result is ignored since none is expected.
  readable(listener, 300);
  ASSERT_TRUE(ears.takeNotifications(notified));
  EXPECT_FALSE(notified);

  // Terminates the listener's backend from the test's own connection.
  ASSERT_TRUE(m_db.run("SELECT pg_terminate_backend($1)",
                       {std::to_string(PQbackendPID(listener.handle()))}));
  Result r;
  // Polls up to 50 times, 100 ms apart, stopping at the first failed takeNotifications.
  for (int i = 0; i < 50 && r; ++i) {
    readable(listener, 100);
    r = ears.takeNotifications(notified);
  }
  EXPECT_EQ(r.code(), MessageCode::ServerLinkLost);
}

TEST_F(ServerFeedTest, AVersionOneLogIsUpgradedWithItsContactsInTheirOrder) {
  // The log as the previous version made it.
  sql("DROP TABLE jurnal.removed, jurnal.log");
  sql("ALTER TABLE jurnal.contacts DROP COLUMN seq");
  sql("DROP SEQUENCE jurnal.versions");
  sql("UPDATE jurnal.version SET version = 1");
  // Inserted in the order c, a, b, with no version column.
  for (const char* uid : {"v1-c", "v1-a", "v1-b"})
    sql(std::string("INSERT INTO jurnal.contacts(uid, date, uts, band, radio, rss, rsr, qth,"
                    " operator, diplom, bonus, remarks, qsl_res, qls_send) VALUES('") +
        uid + "', 1, 2, 14.2, 'UA3A', '', '', '', '', '', 0, '', '', '')");
  // Before the upgrade the log is reported as being of another version.
  EXPECT_EQ(checkServerLog(m_uri, {}).code(), MessageCode::ServerOtherVersion);

  testing::TempFolder folder;
  const test::CommandOutcome init =
      test::runCommand({JURNAL_CLI_PATH, "-C", folder.path(), "server-init", m_uri});
  ASSERT_EQ(init.exitCode, 0) << init.err;
  EXPECT_EQ(init.out,
            "server log of version 1 (this program's) upgraded to version 2; its contacts kept\n");
  EXPECT_TRUE(checkServerLog(m_uri, {}));
  const FeedChanges all = changes(0);
  ASSERT_EQ(all.changed.size(), 3U);
  // The upgrade numbers the contacts 1 to 3 in the order they were inserted, not by uid: v1-c
  // comes first.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(all.changed[i].seq, std::int64_t(i) + 1);
  EXPECT_EQ(all.changed[0].uid, "v1-c");
  EXPECT_EQ(outcomes(send({insertOf(contactOf("new", {.radio = "UA1A"}))})), "Stored ");
  // The next insert gets version 4, so the sequence continues after the upgraded contacts.
  EXPECT_EQ(changes(3).changed.at(0).seq, 4);
  std::string id;
  ASSERT_TRUE(ServerFeed(m_db).logId(id));
  // The log id read after the upgrade is 32 characters long.
  EXPECT_EQ(id.size(), 32U);
}

TEST_F(ServerFeedTest, APushedLogComesBackWholeFromVersionZero) {
  testing::TempFolder folder;
  std::vector<JurnalRecord> records;
  {
    JurnalFile file(folder.path());
    ASSERT_TRUE(file.create());
    ASSERT_EQ(file.open(OpenMode::ReadWrite), OpenOutcome::Ok);
    for (int i = 0; i < 300; ++i) {
      records.push_back(test::makeContact(
          {.date = 45000 + i, .band = 7.01, .radio = i % 2 ? "UA3ABC" : "Р3ЖЖ", .bonus = 1}));
      std::int64_t id = 0;
      ASSERT_TRUE(file.insert(records.back(), &id));
      if (i == 7) {
        ASSERT_TRUE(file.extras().set(id, "MODE", "CW"));
      }
    }
  }
  const test::CommandOutcome push =
      test::runCommand({JURNAL_CLI_PATH, "-C", folder.path(), "server-push", m_uri});
  ASSERT_EQ(push.exitCode, 0) << push.err;

  std::vector<ServerContact> back;
  std::int64_t after = 0;
  // Pages of 128 until `more` is false: 300 contacts take three pages.
  for (bool more = true; more;) {
    FeedChanges page = changes(after, 128);
    for (ServerContact& c : page.changed) back.push_back(std::move(c));
    after = page.upTo;
    more = page.more;
  }
  ASSERT_EQ(back.size(), records.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    // The pushed contacts come back in the folder's insert order with rising versions, starting
    // after version 0.
    EXPECT_TRUE(back[i].record == records[i]) << i;
    if (i > 0) {
      EXPECT_GT(back[i].seq, back[i - 1].seq);
    }
  }
  EXPECT_EQ(back[7].extras, (Extras{{"MODE", "CW"}}));
  // A contact sent after the push comes after every pushed one.
  const std::vector<FeedResult> next = send({insertOf(contactOf("late", {.radio = "UA1A"}))});
  EXPECT_GT(next.at(0).seq, back.back().seq);
}

}  // namespace
}  // namespace jurnal
