// jurnal-cli callbook against the local stand-in: --set-password from standard input, one
// TAB-separated line per call in the order given (fetched, then kept), and exit 1 with the
// reason on stderr for a call that could not be looked up.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "callbook/callbookserver.h"
#include "callbook/passwordstore.h"
#include "support/testsupport.h"

namespace jurnal {
namespace {

class CallbookCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(saveCallbookSettings(
        "./config.ini", {CallbookService::HamQth, "op", m_server.base().toStdString()}));
  }
  struct Run {
    int exitCode = -1;
    QString out, err;
  };
  // Runs the tool in the scratch folder while this thread serves the stand-in.
  Run run(const QStringList& args, const QByteArray& input = {}) {
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(JURNAL_CLI_PATH), QStringList{QStringLiteral("callbook")} + args);
    EXPECT_TRUE(cli.waitForStarted());
    if (!input.isNull()) {
      cli.write(input);
      cli.closeWriteChannel();
    }
    EXPECT_TRUE(test::waitFor([&] { return cli.state() == QProcess::NotRunning; }, 20000));
    return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
            QString::fromUtf8(cli.readAllStandardError())};
  }

  test::ScratchFolder m_folder;
  test::CallbookServer m_server;
};

TEST_F(CallbookCliTest, PasswordFromStandardInputThenCallsFetchedAndKept) {
  Run r = run({QStringLiteral("--set-password")}, "secret\n");
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("password kept in %1 (no secret store runs)\n")
                       .arg(m_folder.file(QString::fromLatin1(PasswordStore::kFileName))));
  EXPECT_FALSE(m_folder.read(QStringLiteral("config.ini")).contains("secret"));

  r = run({QStringLiteral("ok7ak"), QStringLiteral("DL/W1AW/P"), QStringLiteral("NOONE1"),
           QStringLiteral("UA3ABC")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, QString::fromUtf8("OK7AK\tPetr\tNeratovice\tJO70gg\t503\thamqth\n"
                                     "DL/W1AW/P\tHiram\tNewington\tFN31pr\t291\thamqth\n"
                                     "UA3ABC\tАлександр\tСергиев Посад Московской области\t"
                                     "KO86ug\t54\thamqth\n"));
  EXPECT_EQ(r.err, QStringLiteral("jurnal-cli callbook: NOONE1: not in the callbook\n"));

  m_server.password = QStringLiteral("changed");  // a login now fails: answers come from the file
  r = run({QStringLiteral("W1AW")});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("W1AW\tHiram\tNewington\tFN31pr\t291\tcache\n"));
  r = run({QStringLiteral("OK7AK"), QStringLiteral("9A1AA")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, QStringLiteral("OK7AK\tPetr\tNeratovice\tJO70gg\t503\tcache\n"));
  EXPECT_EQ(r.err,
            QStringLiteral("jurnal-cli callbook: 9A1AA: the callbook refused the user name or "
                           "password\n"));
}

TEST_F(CallbookCliTest, FaultsAreReportedPerCall) {
  ASSERT_TRUE(PasswordStore(m_folder.path(), {CallbookService::HamQth, "op", ""})
                  .writeFile(QStringLiteral("secret"))
                  .ok());
  m_server.dtd.insert(QStringLiteral("DTD1"));
  const Run r = run({QStringLiteral("DTD1"), QStringLiteral("no/call"), QStringLiteral("W1AW")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, QStringLiteral("W1AW\tHiram\tNewington\tFN31pr\t291\thamqth\n"));
  EXPECT_EQ(r.err,
            QStringLiteral("jurnal-cli callbook: DTD1: the callbook's answer holds a document type "
                           "declaration; not read\n"
                           "jurnal-cli callbook: NO/CALL: no/call is not a callsign\n"));
}

TEST_F(CallbookCliTest, UsageAndMissingSettings) {
  EXPECT_EQ(run({}).exitCode, 2);
  EXPECT_EQ(run({QStringLiteral("--set-password"), QStringLiteral("x")}).exitCode, 2);
  Run r = run({QStringLiteral("--set-password")}, "\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, QStringLiteral("jurnal-cli callbook: no password on standard input; nothing "
                                  "stored\n"));
  r = run({QStringLiteral("W1AW")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, QStringLiteral("jurnal-cli callbook: W1AW: no callbook password stored: run "
                                  "jurnal-cli callbook --set-password\n"));
  ASSERT_TRUE(saveCallbookSettings("./config.ini", {}));
  r = run({QStringLiteral("W1AW")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, QStringLiteral("jurnal-cli callbook: W1AW: no callbook in ./config.ini "
                                  "(section [Callbook], Service is none)\n"));
}

}  // namespace
}  // namespace jurnal
