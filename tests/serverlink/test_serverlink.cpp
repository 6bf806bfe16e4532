// The club server's link as the operator sees it: the status zone's texts, a contact logged at
// another position appearing in an open journal window, contacts logged while the server is away
// counted as unsent and sent when it is back, a refused change told in a notice, and a server
// log that will not take this copy told once and shown as a refusal. Each test
// has a database of its own on the program's cluster (skipped where PostgreSQL cannot run).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "browse/browsejurnal.h"
#include "browse/browsetestsupport.h"
#include "core/files/jurnalfile.h"
#include "core/server/pgconnection.h"
#include "core/server/serverlog.h"
#include "core/server/serverschema.h"
#include "core/server/serversync.h"
#include "platform/displaytext.h"
#include "platform/procedure.h"
#include "platform/serverlinkstate.h"
#include "server/serverlinkservice.h"
#include "server/serverlinkworker.h"
#include "server/servertestsupport.h"
#include "serverlink/serverlinktest.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

TEST(ServerLinkStateTest, TheZoneSaysTheLinkAndCountsWhatWaits) {
  struct Case {
    ServerLinkState::Link link;
    qint64 unsent;
    const char* zone;
  };
  const Case cases[] = {
      {ServerLinkState::Link::None, 0, ""},
      {ServerLinkState::Link::Connecting, 0, "сервер: соединение…"},
      {ServerLinkState::Link::Online, 0, "сервер: на связи"},
      {ServerLinkState::Link::Online, 2, "сервер: на связи · не отправлено: 2"},
      {ServerLinkState::Link::Refused, 0, "сервер: отказ"},
      {ServerLinkState::Link::Refused, 4, "сервер: отказ · не отправлено: 4"},
      {ServerLinkState::Link::Lost, 0, "сервер: нет связи"},
      {ServerLinkState::Link::Lost, 17, "сервер: нет связи · не отправлено: 17"},
  };
  ServerLinkState& state = ServerLinkState::instance();
  QSignalSpy changed(&state, &ServerLinkState::changed);
  for (const Case& c : cases) {
    state.set(c.link, c.unsent, {});
    EXPECT_EQ(state.zoneText(), QString::fromUtf8(c.zone));
  }
  const int reports = static_cast<int>(changed.count());
  state.set(ServerLinkState::Link::Lost, 17, {});  // the same again: nobody is told
  EXPECT_EQ(changed.count(), reports);
  state.reset();
}

TEST_F(ServerLinkTest, AContactLoggedAtAnotherPositionAppearsInTheOpenJournal) {
  startA();
  BrowseJurnal* journal = start<BrowseJurnal>(QStringLiteral("BrowseJurnal"));
  ASSERT_NE(journal, nullptr);
  EXPECT_EQ(journal->browse()->rowCount(), 0);

  startB();
  addAtB({.date = 80000, .band = 14.074, .radio = "UA9XX", .qth = "Омск"});
  roundAtB();
  // No round is asked of A: the server's notification brings the contact, the window's watch
  // shows it.
  ASSERT_TRUE(waitFor([&] { return journal->browse()->rowCount() == 1; }, 10000));
  EXPECT_EQ(column(journal->browse(), 3), (std::vector<QString>{"UA9XX"}));
  EXPECT_EQ(column(journal->browse(), 6), (std::vector<QString>{"Омск"}));
}

// The other position's notification comes while this position's round is inside its queries,
// after the round's snapshot: libpq reads it with their answers and keeps it, so the socket has
// nothing more to tell. The round looks for it before it ends, and the contact still comes.
TEST_F(ServerLinkTest, AContactSentWhileThisPositionsRoundIsReadingStillArrives) {
  startA();
  startB();
  ASSERT_TRUE(waitFor(
      [] { return ServerLinkState::instance().link() == ServerLinkState::Link::Online; }, 10000));
  // A gate on the round's second read (the kept fields of the contacts it takes, after the
  // snapshot of the first): the table behind a view whose condition waits for a lock the test
  // holds. Writes go through the view to the table as before.
  for (const char* step :
       {"ALTER TABLE jurnal.extras RENAME TO extras_kept",
        "CREATE FUNCTION jurnal.gate() RETURNS boolean LANGUAGE sql STABLE"
        " AS 'SELECT pg_advisory_xact_lock_shared(4242) IS NOT NULL'",
        "CREATE VIEW jurnal.extras AS SELECT * FROM jurnal.extras_kept WHERE jurnal.gate()"})
    ASSERT_TRUE(serverCluster().sql(m_database, step)) << serverCluster().why();
  PgConnection gate;
  ASSERT_TRUE(gate.connect(m_uri));
  ASSERT_TRUE(gate.run("SELECT pg_advisory_lock(4242)"));
  add({.date = 80002, .band = 14.0, .radio = "UA1AA"});  // the round sends it, then reads it back
  const std::string waiting =
      "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
      " AND wait_event = 'advisory'";
  ASSERT_TRUE(waitFor([&] { return serverInteger(m_uri, waiting) == 1; }, 10000));
  addAtB({.date = 80003, .band = 7.0, .radio = "DL2BB"});
  SyncCounts counts;
  ASSERT_TRUE(m_syncB->sendPending(counts));  // committed, and heard, while the round waits
  ASSERT_EQ(counts.sent, 1);
  ASSERT_TRUE(gate.run("SELECT pg_advisory_unlock(4242)"));
  EXPECT_TRUE(waitFor([&] { return m_writer->files().jurnalFile()->count() == 2; }, 5000))
      << m_writer->files().jurnalFile()->count();
}

TEST_F(ServerLinkTest, AContactLoggedHereReachesTheOtherPositionWithTheWriterOpenBeforeTheLink) {
  // The fixture's writer opened the log before A was linked, as a window opened at start does.
  startA();
  startB();
  add({.date = 80001, .band = 7.05, .radio = "DL1AB"});
  ASSERT_TRUE(waitFor([] { return ServerLinkState::instance().unsent() == 0; }, 10000));
  ASSERT_TRUE(waitFor(
      [&] {
        roundAtB();
        return m_fileB->count() == 1;
      },
      10000));
  const auto row = m_fileB->first(JurSelection{});
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(fieldString(row->rec.radio).trimmed(), QStringLiteral("DL1AB"));
}

TEST_F(ServerLinkTest, ContactsLoggedWhileTheServerIsAwayAreCountedAndSentWhenItIsBack) {
  startA();
  // The link goes: every connection of the log's database is cut and new ones are refused.
  ASSERT_TRUE(serverCluster().sql(
      "postgres", "ALTER DATABASE " + m_database + " WITH ALLOW_CONNECTIONS false"));
  ASSERT_TRUE(serverCluster().sql("postgres",
                                  "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                  "datname = '" +
                                      m_database + "'"));
  add({.date = 80002, .radio = "JA1AA"});
  add({.date = 80003, .radio = "VK2BB"});
  ASSERT_TRUE(waitFor(
      [] {
        const ServerLinkState& s = ServerLinkState::instance();
        return s.link() == ServerLinkState::Link::Lost && s.unsent() == 2;
      },
      10000))
      << ServerLinkState::instance().zoneText().toStdString();
  EXPECT_EQ(ServerLinkState::instance().zoneText(),
            QString::fromUtf8("сервер: нет связи · не отправлено: 2"));

  ASSERT_TRUE(serverCluster().sql("postgres",
                                  "ALTER DATABASE " + m_database + " WITH ALLOW_CONNECTIONS true"));
  ASSERT_TRUE(waitFor(
      [] {
        const ServerLinkState& s = ServerLinkState::instance();
        return s.link() == ServerLinkState::Link::Online && s.unsent() == 0;
      },
      20000))
      << ServerLinkState::instance().zoneText().toStdString();
  startB();
  roundAtB();
  EXPECT_EQ(m_fileB->count(), 2);
}

TEST_F(ServerLinkTest, AChangeRefusedByTheServerIsToldWithTheContactsCallsign) {
  startB();
  const std::int64_t atB = addAtB({.date = 80004, .radio = "OH2ZZ"});
  roundAtB();
  startA();
  ASSERT_TRUE(waitFor([&] { return m_writer->files().jurnalFile()->count() == 1; }, 10000));
  QSignalSpy refused(&ServerLinkService::instance(), &ServerLinkService::changesRefused);

  // B changes the contact first and sends it; A changes it before hearing of that.
  ServerLinkService::instance().stop();
  JurnalRecord changedAtB = makeContact({.date = 80004, .radio = "OH2ZZ", .qth = "Espoo"});
  ASSERT_TRUE(m_fileB->update(atB, changedAtB).ok());
  roundAtB();
  const auto mine = m_writer->files().jurnalFile()->first(JurSelection{});
  ASSERT_TRUE(mine.has_value());
  m_writer->files().jurnal = makeContact({.date = 80004, .radio = "OH2ZZ", .qth = "Helsinki"});
  ASSERT_TRUE(FileManager::jurnal().update(m_writer->files(), mine->id).ok());
  startA();

  ASSERT_TRUE(waitFor([&] { return refused.count() == 1; }, 10000));
  const QString notice = refused.at(0).at(0).toStringList().join(QLatin1Char('\n'));
  EXPECT_TRUE(notice.contains(QStringLiteral("OH2ZZ"))) << notice.toStdString();
  EXPECT_TRUE(notice.contains(QString::fromUtf8("изменили"))) << notice.toStdString();
  // A's copy shows B's version: nothing was overwritten on either side.
  ASSERT_TRUE(waitFor(
      [&] {
        const auto row = m_writer->files().jurnalFile()->first(JurSelection{});
        return row && fieldString(row->rec.qth).trimmed() == QStringLiteral("Espoo");
      },
      10000));
}

TEST_F(ServerLinkTest, AServerLogThatWillNotTakeThisCopyIsToldOnceAndShownAsARefusal) {
  // Both the folder and the server log hold contacts: linking them would have to drop one.
  startB();
  addAtB({.date = 80010, .radio = "OH2AA"});
  roundAtB();
  add({.date = 80011, .radio = "UA3AAA"});
  QSignalSpy refused(&ServerLinkService::instance(), &ServerLinkService::linkRefused);
  ServerLinkService::instance().startLink(m_folder->path(), m_uri, {});

  ASSERT_TRUE(waitFor(
      [] { return ServerLinkState::instance().link() == ServerLinkState::Link::Refused; }, 20000))
      << ServerLinkState::instance().zoneText().toStdString();
  EXPECT_EQ(ServerLinkState::instance().zoneText(), QString::fromUtf8("сервер: отказ"));
  const QString why = ServerLinkState::instance().why();
  EXPECT_TRUE(why.contains(QString::fromUtf8("связей: 1"))) << why.toStdString();
  ASSERT_TRUE(waitFor([&] { return refused.count() == 1; }, 5000));
  EXPECT_EQ(refused.at(0).at(0).toString(), why);

  // The next try fails for the same cause and tells nobody again; both logs stay as they were.
  EXPECT_FALSE(waitFor([&] { return refused.count() > 1; }, ServerLinkWorker::kRetryMs + 1500));
  EXPECT_EQ(ServerLinkState::instance().link(), ServerLinkState::Link::Refused);
  EXPECT_EQ(m_writer->files().jurnalFile()->count(), 1);
  roundAtB();
  EXPECT_EQ(m_fileB->count(), 1);
}

}  // namespace
