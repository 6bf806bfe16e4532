// «Отправить в LoTW...» and jurnal-cli lotw-upload with a script standing in for tqsl (it keeps
// its arguments and the file it got, and exits with the code it is told) and with the real
// tqsl, which fails without a certificate: what is marked on success, that nothing is marked on
// any other end, the messages, tqsl missing, nothing to send, Cancel, and a contact added while
// tqsl runs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/adif/adifwriter.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/settings/profile.h"
#include "core/sqlite/sqlitestatement.h"
#include "exchange/adifimportrun.h"
#include "exchange/lotwupload.h"
#include "exchange/tqslprocess.h"
#include "platform/context.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/progresswindow.h"
#include "support/testsupport.h"

using namespace jurnal;
using jurnal::test::ScratchFolder;
using jurnal::test::waitFor;

namespace {

// Keeps its arguments one a line and the file it got; waits while "hold" exists; prints two
// lines as tqsl does and exits with the code in "code".
constexpr char kFakeTqsl[] =
    "#!/bin/sh\n"
    "dir=$(dirname \"$0\")\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$dir/args.txt\"\n"
    "for a in \"$@\"; do last=$a; done\n"
    "cp \"$last\" \"$dir/got.adi\"\n"
    "while [ -e \"$dir/hold\" ]; do sleep 0.05; done\n"
    "code=$(cat \"$dir/code\")\n"
    "echo \"10:00:00: $last: stand-in tqsl\" >&2\n"
    "echo \"10:00:00: Final Status: stand-in status ($code)\" >&2\n"
    "exit $code\n";

std::string today() {
  return adifTimestampNow().substr(0, 8);
}

class LotwUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ErrorManager::instance().takeMessages();
    write(m_folder.file("log.adi"),
          "<EOH>\n"
          "<CALL:3>R1B<QSO_DATE:8>20240115<TIME_ON:4>1100<FREQ:6>14.074<MODE:3>FT8<EOR>\n"
          "<CALL:4>UA9X<QSO_DATE:8>20240116<TIME_ON:4>0700<FREQ:5>7.010<MODE:2>CW"
          "<NAME:4>Ivan<EOR>\n"
          "<CALL:4>DL1S<QSO_DATE:8>20231201<TIME_ON:4>0800<FREQ:5>7.010<MODE:2>CW"
          "<LOTW_QSL_SENT:1>Y<LOTW_QSLSDATE:8>20231202<EOR>\n");
    ThreadFiles files;
    const AdifImportResult added =
        runAdifImportHeadless(files, m_folder.file("log.adi").toStdString(), AdifForm::Adi);
    ASSERT_EQ(added.added, 3u) << added.error;
    ASSERT_TRUE(m_tools.isValid());
    m_fake = m_tools.filePath(QStringLiteral("tqsl"));
    write(m_fake, kFakeTqsl);
    QFile::setPermissions(m_fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setting("Program", m_fake.toStdString());
  }
  void TearDown() override { ErrorManager::instance().takeMessages(); }

  static void write(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  static void setting(const char* key, const std::string& value) {
    ASSERT_TRUE(writeProfileString(iniFilePath().toStdString(), "LoTW", key, value));
  }
  void exitWith(int code) { write(m_tools.filePath(QStringLiteral("code")), std::to_string(code)); }
  QString tool(const char* name) const {
    QFile f(m_tools.filePath(QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  // Runs the menu item: the station location typed into its dialog, `whileTqsl` called once
  // tqsl runs; the last notice ("" when none).
  QString upload(const QString& location, const std::function<void(LotwUpload&)>& whileTqsl = {}) {
    QPointer<LotwUpload> p = new LotwUpload(std::make_shared<Context>());
    std::optional<Response> response;
    QObject::connect(p, &Procedure::finished, [&response](Response r) { response = r; });
    p->start();
    if (p && p->locationDialog()) {
      EXPECT_TRUE(waitFor([&] { return p && p->locationDialog()->isVisible(); }));
      p->locationEntry()->setText(location);
      p->locationDialog()->accept();
      if (whileTqsl) {
        EXPECT_TRUE(waitFor([&] { return p && p->tqsl() && p->tqsl()->running(); }, 10000));
        if (p) whileTqsl(*p);
      }
    }
    EXPECT_TRUE(waitFor([&] { return response.has_value(); }, 30000));
    const auto messages = ErrorManager::instance().takeMessages();
    return messages.isEmpty() ? QString() : messages.last().text;
  }

  // LOTW_QSL_SENT and LOTW_QSLSDATE of the contact with `call`, as "Y 20261213".
  static std::string sentMark(const char* call) {
    ThreadFiles files;
    EXPECT_TRUE(FileManager::jurnal().open(files));
    JurnalFile& file = *files.jurnalFile();
    SqliteStatement st(file.connection(), "SELECT id FROM jurnal WHERE radio = ?1");
    st.bind(1, std::string_view(call));
    std::string mark = "no contact";
    if (st.step() == SQLITE_ROW) {
      const std::int64_t id = st.int64(0);
      mark = file.extras().get(id, "LOTW_QSL_SENT") + " " + file.extras().get(id, "LOTW_QSLSDATE");
    }
    st = SqliteStatement();
    FileManager::jurnal().close(files);
    return mark;
  }
  static void addContact(const char* call) {
    ThreadFiles files;
    ASSERT_TRUE(FileManager::jurnal().open(files));
    JurnalRecord r;
    r.clear();
    r.date = 739000;
    r.uts = 100;
    r.band = 14.2;
    setField(r.radio, call);
    setField(r.rss, "59");
    EXPECT_TRUE(files.jurnalFile()->insert(r));
    FileManager::jurnal().close(files);
  }

  // jurnal-cli lotw-upload on the scratch folder: exit code, stdout, stderr.
  struct CliEnd {
    int code = -1;
    QString out, err;
  };
  CliEnd cli(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(JURNAL_CLI_PATH),
            {QStringLiteral("-C"), m_folder.path(), QStringLiteral("lotw-upload")});
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
  }

  ScratchFolder m_folder;
  QTemporaryDir m_tools;
  QString m_fake;
};

TEST_F(LotwUploadTest, ExitCodesDecideWhatIsMarked) {
  const struct {
    int code;
    const char* notice;  // a part of the notice
    const char* marked;  // the marks of R1B and UA9X afterwards
  } cases[] = {
      {1, "подпись отменена в TrustedQSL", " "},
      {8, "ни одна связь не подписана: все уже отправлялись", " "},
      {0, "В LoTW отправлено связей: 2.  Они отмечены как отправленные", "Y "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    exitWith(c.code);
    const QString notice = upload(QStringLiteral("Home QTH"));
    EXPECT_TRUE(notice.contains(QString::fromUtf8(c.notice))) << notice.toStdString();
    const std::string marked = c.code == 0 ? std::string(c.marked) + today() : c.marked;
    EXPECT_EQ(sentMark("R1B"), marked);
    EXPECT_EQ(sentMark("UA9X"), marked);
    EXPECT_EQ(sentMark("DL1S"), "Y 20231202");  // sent before: neither sent nor marked again
    if (c.code != 0) {
      // What the code means, tqsl's own words, and that nothing was marked.
      EXPECT_TRUE(notice.contains(QStringLiteral("(код завершения tqsl %1)").arg(c.code)));
      EXPECT_TRUE(notice.contains(QStringLiteral("Final Status: stand-in status (%1)").arg(c.code)))
          << notice.toStdString();
      EXPECT_TRUE(notice.contains(QStringLiteral("Ни одна связь не отмечена как отправленная")));
    }
    // Batch mode, contacts uploaded before skipped, the location as one argument, upload.
    const QStringList args = tool("args.txt").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(args.size(), 9) << tool("args.txt").toStdString();
    EXPECT_EQ(args.mid(0, 8),
              (QStringList{"-d", "-q", "-x", "-a", "compliant", "-l", "Home QTH", "-u"}));
    EXPECT_TRUE(args[8].endsWith(QStringLiteral(".adi"))) << args[8].toStdString();
    EXPECT_FALSE(QFile::exists(args[8]));  // the file goes with the upload
    const QString got = tool("got.adi");
    EXPECT_TRUE(got.contains(QStringLiteral(
        "<CALL:3>R1B<QSO_DATE:8>20240115<TIME_ON:4>1100<BAND:3>20m<MODE:3>FT8<FREQ:6>14.074<EOR>")))
        << got.toStdString();
    EXPECT_TRUE(got.contains(QStringLiteral("<CALL:4>UA9X")));
    EXPECT_FALSE(got.contains(QStringLiteral("DL1S")));
    EXPECT_FALSE(got.contains(QStringLiteral("Ivan")));  // only what the signature covers
  }
  EXPECT_EQ(getProfileString(iniFilePath().toStdString(), "LoTW", "Location"), "Home QTH");

  // Everything sent: the next upload says so and does not run tqsl.
  QFile::remove(m_tools.filePath(QStringLiteral("args.txt")));
  exitWith(0);
  EXPECT_TRUE(upload(QStringLiteral("Home QTH"))
                  .contains(QStringLiteral("Отправлять в LoTW нечего: все связи уже отмечены")));
  EXPECT_FALSE(QFile::exists(m_tools.filePath(QStringLiteral("args.txt"))));
}

TEST_F(LotwUploadTest, AContactAddedWhileTqslRunsIsNotMarked) {
  exitWith(0);
  write(m_tools.filePath(QStringLiteral("hold")), "");
  const QString notice = upload(QStringLiteral("Home"), [this](LotwUpload&) {
    addContact("R7NEW");
    QFile::remove(m_tools.filePath(QStringLiteral("hold")));
  });
  EXPECT_TRUE(notice.contains(QStringLiteral("отправлено связей: 2."))) << notice.toStdString();
  EXPECT_EQ(sentMark("R1B"), "Y " + today());
  EXPECT_EQ(sentMark("R7NEW"), " ");
}

TEST_F(LotwUploadTest, CancelStopsTqslAndMarksNothing) {
  exitWith(0);
  write(m_tools.filePath(QStringLiteral("hold")), "");
  const QString notice = upload(QStringLiteral("Home"), [](LotwUpload& p) {
    ASSERT_TRUE(p.progressWindow() && p.progressWindow()->isVisible());
    p.progressWindow()->cancelButton()->click();
  });
  QFile::remove(m_tools.filePath(QStringLiteral("hold")));
  EXPECT_EQ(notice, QStringLiteral("Отправка в LoTW прервана.  Ни одна связь не отмечена как "
                                   "отправленная."));
  EXPECT_EQ(sentMark("R1B"), " ");
}

TEST_F(LotwUploadTest, WithoutTqslTheItemSaysHowToInstallIt) {
  setting("Program", m_tools.filePath(QStringLiteral("no-such-tqsl")).toStdString());
  const QString notice = upload(QStringLiteral("Home"));
  EXPECT_TRUE(notice.contains(QStringLiteral("sudo apt install trustedqsl")))
      << notice.toStdString();
  const CliEnd end = cli();
  EXPECT_EQ(end.code, 1);
  EXPECT_TRUE(end.err.contains(QStringLiteral("install it with 'sudo apt install trustedqsl'")))
      << end.err.toStdString();
}

TEST_F(LotwUploadTest, TheCommandLineMarksOnSuccessOnly) {
  setting("Location", "Home");
  exitWith(11);
  CliEnd end = cli();
  EXPECT_EQ(end.code, 1);
  EXPECT_TRUE(end.err.contains(QStringLiteral(
      "tqsl exit code 11: no connection to LoTW (no network or the server cannot be reached); "
      "nothing marked as sent")))
      << end.err.toStdString();
  EXPECT_TRUE(end.err.contains(QStringLiteral("Final Status: stand-in status (11)")));
  EXPECT_EQ(sentMark("R1B"), " ");

  exitWith(0);
  end = cli();
  EXPECT_EQ(end.code, 0) << end.err.toStdString();
  EXPECT_EQ(end.out, QStringLiteral("2 contacts uploaded to LoTW and marked as sent\n"));
  EXPECT_EQ(sentMark("UA9X"), "Y " + today());

  end = cli();
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(end.out, QStringLiteral("nothing to upload: every contact is marked as sent\n"));
}

// The real tqsl on a private X display (it will not start without one) and a private home, so
// it can touch no real certificate or location: with no station location it refuses.
class RealTqslTest : public LotwUploadTest {
 protected:
  void SetUp() override {
    LotwUploadTest::SetUp();
    if (QStandardPaths::findExecutable(QStringLiteral("tqsl")).isEmpty())
      GTEST_SKIP() << "trustedqsl is not installed";
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
      GTEST_SKIP() << "Xvfb is not installed";
    setting("Program", "");
    m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(waitFor([this] { return m_xvfb.canReadLine(); }, 20000));
    m_display = QStringLiteral(":") + QString::fromLatin1(m_xvfb.readLine()).trimmed();
    ASSERT_TRUE(m_home.isValid());
  }
  void TearDown() override {
    if (m_xvfb.state() != QProcess::NotRunning) {
      m_xvfb.terminate();
      m_xvfb.waitForFinished(5000);
    }
    LotwUploadTest::TearDown();
  }
  QProcessEnvironment privateEnvironment() const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("HOME"), m_home.path());
    e.insert(QStringLiteral("DISPLAY"), m_display);
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return e;
  }

  QProcess m_xvfb;
  QString m_display;
  QTemporaryDir m_home;
};

TEST_F(RealTqslTest, WithoutACertificateTqslFailsAndNothingIsMarked) {
  // The window: tqsl inherits the log book's environment.
  const QByteArray home = qgetenv("HOME"), display = qgetenv("DISPLAY");
  qputenv("HOME", m_home.path().toLocal8Bit());
  qputenv("DISPLAY", m_display.toLocal8Bit());
  const QString notice = upload(QStringLiteral("No Such Location"));
  qputenv("HOME", home);
  if (display.isEmpty())
    qunsetenv("DISPLAY");
  else
    qputenv("DISPLAY", display);
  EXPECT_TRUE(notice.startsWith(QStringLiteral(
      "Связи в LoTW не отправлены: ошибка в командной строке tqsl (например, в TrustedQSL нет "
      "места станции с таким именем) (код завершения tqsl 10).")))
      << notice.toStdString();
  EXPECT_TRUE(notice.contains(QStringLiteral("The selected station location could not be found")))
      << notice.toStdString();
  EXPECT_EQ(sentMark("R1B"), " ");

  setting("Location", "No Such Location");
  const CliEnd end = cli(privateEnvironment());
  EXPECT_EQ(end.code, 1);
  EXPECT_TRUE(end.err.contains(QStringLiteral("tqsl exit code 10: tqsl command line error")))
      << end.err.toStdString();
  EXPECT_TRUE(end.err.contains(QStringLiteral("The selected station location could not be found")));
  EXPECT_EQ(sentMark("UA9X"), " ");
}

}  // namespace
