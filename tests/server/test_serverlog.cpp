// Reaching the club log on its server and making it: server-init once and only once, another
// version and someone else's schema refused untouched, other tables of the database left alone,
// and the connection's failures (an address that is none, a refused password, a host that does
// not answer) told as such.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "core/messages.h"
#include "core/server/pgconnection.h"
#include "core/server/serverlog.h"
#include "core/server/serverschema.h"
#include "core/storagetestsupport.h"
#include "server/servertestsupport.h"
#include "support/commandrun.h"

namespace jurnal {
namespace {

using test::CommandOutcome;
using test::runCommand;
using test::serverCluster;

// jurnal-cli in a data folder of its own (it takes the folder's lock wherever it runs).
CommandOutcome cli(const std::vector<std::string>& args) {
  static const testing::TempFolder kFolder;
  std::vector<std::string> argv = {JURNAL_CLI_PATH, "-C", kFolder.path()};
  argv.insert(argv.end(), args.begin(), args.end());
  return runCommand(argv);
}

// Every object of the database outside the system's schemas, with its schema and kind, and the
// rows of every table: what "untouched" means.
std::string databasePicture(const std::string& uri) {
  PgConnection db;
  if (!db.connect(uri)) return "no connection";
  const PgResult objects = db.exec(
      "SELECT string_agg(n.nspname || '.' || c.relname || ':' || c.relkind::text, ' ' ORDER BY 1)"
      " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
      " WHERE n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast')");
  std::string picture(objects.text(0, 0));
  const PgResult tables = db.exec(
      "SELECT n.nspname || '.' || c.relname FROM pg_class c"
      " JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'r'"
      " AND n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast') ORDER BY 1");
  for (int i = 0; i < tables.rows(); ++i) {
    const PgResult rows = db.exec("SELECT string_agg(t::text, '|' ORDER BY t::text) FROM " +
                                  std::string(tables.text(i, 0)) + " t");
    picture += "\n" + std::string(tables.text(i, 0)) + "=" + std::string(rows.text(0, 0));
  }
  return picture;
}

class ServerLogTest : public test::ServerTest {};

TEST_F(ServerLogTest, InitMakesTheLogOnceAndASecondRunDoesNothing) {
  EXPECT_EQ(checkServerLog(m_uri, {}).code(), MessageCode::ServerNoLog);

  const CommandOutcome first = cli({"server-init", m_uri});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, "server log made in schema jurnal, version 2\n");
  EXPECT_TRUE(checkServerLog(m_uri, {}).ok()) << checkServerLog(m_uri, {}).text();
  const std::string made = databasePicture(m_uri);
  for (const char* table :
       {"jurnal.version:r", "jurnal.contacts:r", "jurnal.extras:r", "jurnal.places:r",
        "jurnal.seen:r", "jurnal.bonus:r", "jurnal.removed:r", "jurnal.log:r", "jurnal.versions:S",
        "jurnal.contacts_seq:i", "jurnal.jur_radio_key:i", "jurnal.bon_keydiplom_name:i"})
    EXPECT_NE(made.find(table), std::string::npos) << table << " in\n" << made;

  const CommandOutcome second = cli({"server-init", m_uri});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out, "the server log is there already, version 2; nothing done\n");
  EXPECT_EQ(databasePicture(m_uri), made);
}

TEST_F(ServerLogTest, AnotherVersionIsRefusedUntouched) {
  ASSERT_EQ(cli({"server-init", m_uri}).exitCode, 0);
  sql("UPDATE jurnal.version SET version = 7");
  sql("INSERT INTO jurnal.contacts(uid, date, uts, band, radio, rss, rsr, qth, operator, diplom,"
      " bonus, remarks, qsl_res, qls_send) VALUES('x-1', 1, 2, 14.2, 'UA3A', '', '', '', '', '',"
      " 0, '', '', '')");
  const std::string before = databasePicture(m_uri);

  const Result check = checkServerLog(m_uri, {});
  EXPECT_EQ(check.code(), MessageCode::ServerOtherVersion);
  EXPECT_EQ(check.args(), (std::vector<std::string>{"7", "2"}));
  const CommandOutcome init = cli({"server-init", m_uri});
  EXPECT_EQ(init.exitCode, 1);
  EXPECT_NE(init.err.find("(7)"), std::string::npos) << init.err;
  EXPECT_EQ(cli({"server-push", m_uri}).exitCode, 1);
  EXPECT_EQ(databasePicture(m_uri), before);
}

TEST_F(ServerLogTest, OtherTablesOfTheDatabaseStayAndASchemaJurnalOfSomeoneElseIsRefused) {
  // The club's own tables, one of them named as ours, get ours beside them.
  sql("CREATE TABLE public.contacts(call text, note text)");
  sql("INSERT INTO public.contacts VALUES('R1ABC', 'клуб')");
  sql("CREATE SCHEMA club");
  sql("CREATE TABLE club.version(version integer)");
  sql("INSERT INTO club.version VALUES(3)");
  const CommandOutcome init = cli({"server-init", m_uri});
  ASSERT_EQ(init.exitCode, 0) << init.err;
  const std::string after = databasePicture(m_uri);
  EXPECT_NE(after.find("public.contacts=(R1ABC,клуб)"), std::string::npos) << after;
  EXPECT_NE(after.find("club.version=(3)"), std::string::npos) << after;
  EXPECT_TRUE(checkServerLog(m_uri, {}).ok());

  // A schema named jurnal that another program made is not ours to fill.
  const std::string other = serverCluster().createDatabase();
  ASSERT_TRUE(serverCluster().sql(other, "CREATE SCHEMA jurnal"));
  ASSERT_TRUE(serverCluster().sql(other, "CREATE TABLE jurnal.qso(x int)"));
  const std::string otherUri = serverCluster().uri(other);
  const std::string before = databasePicture(otherUri);
  EXPECT_EQ(checkServerLog(otherUri, {}).code(), MessageCode::ServerForeignDatabase);
  EXPECT_EQ(cli({"server-init", otherUri}).exitCode, 1);
  EXPECT_EQ(databasePicture(otherUri), before);
}

TEST_F(ServerLogTest, ACheckStuckBehindALockGivesUpWithinSeconds) {
  ASSERT_EQ(cli({"server-init", m_uri}).exitCode, 0);
  // Another session holds the version table (a server-init or an administrator's work).
  PgConnection holder;
  ASSERT_TRUE(holder.connect(m_uri));
  ASSERT_TRUE(holder.run("BEGIN"));
  ASSERT_TRUE(holder.run("LOCK TABLE jurnal.version IN ACCESS EXCLUSIVE MODE"));

  const auto start = std::chrono::steady_clock::now();
  const Result r = checkServerLog(m_uri, {});
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.code(), MessageCode::ServerFailed);
  EXPECT_NE(r.text().find("statement timeout"), std::string::npos) << r.text();
  EXPECT_LT(waited, std::chrono::seconds(10));
  holder.run("ROLLBACK");
  EXPECT_TRUE(checkServerLog(m_uri, {}).ok());
}

TEST_F(ServerLogTest, AnAddressThatIsNoneIsToldWithWhatIsWrong) {
  const struct {
    const char* uri;
    const char* found;  // part of libpq's words
  } kCases[] = {
      {"clublog", "missing \"=\""},
      {"", "empty"},
      {"postgresql://op1@clubpc/clublog?colour=red", "colour"},
      {"postgresql://op1@[::1/clublog", "matching \"]\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.uri);
    const Result r = checkServerLog(c.uri, {});
    EXPECT_EQ(r.code(), MessageCode::ServerUriInvalid);
    EXPECT_NE(r.text().find(c.found), std::string::npos) << r.text();
    EXPECT_NE(r.text().find(std::string("«") + c.uri + "»"), std::string::npos) << r.text();
  }
  EXPECT_EQ(cli({"server-init", "clublog"}).exitCode, 1);
}

TEST_F(ServerLogTest, ARefusedPasswordIsToldAndTheRightOneIsTaken) {
  // No ~/.pgpass of the machine's user may answer for the test.
  ::setenv("PGPASSFILE", "/nonexistent/pgpass", 1);
  const std::string uri = serverCluster().tcpUri(m_database, test::PgTestCluster::kPasswordUser);

  const Result wrong = checkServerLog(uri, "not-the-password");
  EXPECT_EQ(wrong.code(), MessageCode::ServerPasswordRefused) << wrong.text();
  EXPECT_EQ(wrong.args().at(0), test::PgTestCluster::kPasswordUser);
  EXPECT_EQ(checkServerLog(uri, {}).code(), MessageCode::ServerPasswordRefused);
  // The secret store's password: connected, the database simply holds no log yet.
  EXPECT_EQ(checkServerLog(uri, test::PgTestCluster::kPassword).code(), MessageCode::ServerNoLog);
}

TEST_F(ServerLogTest, AHostThatDoesNotAnswerIsGivenUpAfterTheConnectTimeout) {
  // A socket on loopback that takes connections and never says a word: the server's greeting
  // never comes.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size), 0);
  const std::string port = std::to_string(ntohs(a.sin_port));

  const auto start = std::chrono::steady_clock::now();
  const Result r = checkServerLog("postgresql://op1@127.0.0.1:" + port + "/clublog", "x");
  const auto waited = std::chrono::steady_clock::now() - start;
  ::close(listener);
  EXPECT_EQ(r.code(), MessageCode::ServerNoAnswer) << r.text();
  EXPECT_NE(r.text().find("127.0.0.1:" + port), std::string::npos) << r.text();
  // Bounded by the connect timeout, not by the operating system's minutes.
  EXPECT_GE(waited, std::chrono::seconds(PgConnection::kConnectTimeoutSeconds - 1));
  EXPECT_LT(waited, std::chrono::seconds(PgConnection::kConnectTimeoutSeconds + 5));
}

// The server's notices, and the line it sends an idle connection it is about to cut, stay off
// standard error (where a script reads jurnal-cli's own lines); the cut is told by the next call.
TEST_F(ServerLogTest, TheServersNoticesAndItsLastWordsStayOffStandardError) {
  PgConnection db;
  ASSERT_TRUE(db.connect(m_uri));
  ::testing::internal::CaptureStderr();
  const Result notice =
      db.run("DO $$ BEGIN RAISE NOTICE 'a notice'; RAISE WARNING 'a warning'; END $$");
  const bool stopped = serverCluster().stopImmediately();
  const Result cut = db.run("SELECT 1");
  const std::string printed = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(stopped) << serverCluster().why();
  ASSERT_TRUE(serverCluster().startAgain()) << serverCluster().why();
  EXPECT_TRUE(notice) << static_cast<int>(notice.code());
  EXPECT_EQ(cut.code(), MessageCode::ServerLinkLost) << messageWithAll(cut.code(), cut.args());
  EXPECT_EQ(printed, "");
}

}  // namespace
}  // namespace jurnal
