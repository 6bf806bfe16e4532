// The export and import procedures on a real log in a scratch folder: jurnal.txt byte for
// byte, the notices, Cancel, failed adds, commits between slices, and the round trip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "core/daytime.h"
#include "core/files/filemanager.h"
#include "core/files/generator.h"
#include "core/files/jurnalfile.h"
#include "core/files/jurnalscan.h"
#include "core/files/threadfiles.h"
#include "core/jurnaltxt/textexport.h"
#include "core/settings/globals.h"
#include "core/systemfailure.h"
#include "core/text/win1251.h"
#include "exchange/exportrun.h"
#include "exchange/importrun.h"
#include "exchange/vyvod.h"
#include "exchange/zagruzka.h"
#include "platform/context.h"
#include "platform/errormanager.h"
#include "platform/progresswindow.h"
#include "support/testcontact.h"
#include "support/testsupport.h"

using namespace jurnal;
using jurnal::test::ScratchFolder;
using jurnal::test::waitFor;

namespace {

// A contact with the reports 59/57.
JurnalRecord contact(std::int32_t date, std::int32_t uts, double band, const char* radio) {
  return test::makeContact(
      {.date = date, .band = band, .radio = radio, .uts = uts, .rss = "59", .rsr = "57"});
}

// A log of the scratch folder open on a thread of the test's own.
class Log {
 public:
  Log() { EXPECT_TRUE(FileManager::jurnal().open(m_files)); }
  ~Log() { FileManager::jurnal().close(m_files); }
  JurnalFile& file() { return *m_files.jurnalFile(); }
  void add(const JurnalRecord& r) { ASSERT_TRUE(file().insert(r)); }
  void addGenerated(std::int64_t count) {
    ASSERT_TRUE(Generator::generate(file(), count, 7, dateFromCalendar(2024, 6, 15)));
  }
  std::vector<JurnalRecord> all() {
    std::vector<JurnalRecord> out;
    auto scan = file().scan(JurSelection{JurKey::Index, {}, {}, {}});
    JurnalRow row;
    while (scan->next(row)) out.push_back(row.rec);
    return out;
  }

 private:
  ThreadFiles m_files;
};

// Starts a procedure on a new logical thread; `whileRunning` may act on it before waiting.
template <typename P>
std::optional<Response> runToEnd(const std::function<void(P&)>& whileRunning = {}) {
  auto* p = new P(std::make_shared<Context>());
  QPointer<P> guard(p);
  std::optional<Response> response;
  QObject::connect(p, &Procedure::finished, [&response](Response r) { response = r; });
  p->start();
  if (guard && whileRunning && !response) whileRunning(*guard);
  EXPECT_TRUE(waitFor([&] { return response.has_value(); }, 60000));
  jurnal::test::pumpEvents();
  return response;
}

// Every record ends with CR LF: the file as a list of its lines.
std::vector<std::string> lines(const QByteArray& file) {
  std::vector<std::string> out;
  std::string text = file.toStdString();
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

class Exchange : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::setCurrent(&m_clock);
    ErrorManager::instance().takeMessages();
  }
  void TearDown() override {
    Clock::setCurrent(nullptr);
    ErrorManager::instance().takeMessages();
  }
  void writeFile(const std::string& bytes) {
    QFile f(m_folder.file(QStringLiteral("jurnal.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  void removeLog() {
    ASSERT_TRUE(QFile::remove(m_folder.file(QStringLiteral("JURNAL.db"))));
    QFile::remove(m_folder.file(QStringLiteral("JURNAL.db-wal")));
    QFile::remove(m_folder.file(QStringLiteral("JURNAL.db-shm")));
  }
  QByteArray jurnalTxt() const { return m_folder.read(QStringLiteral("jurnal.txt")); }

  ScratchFolder m_folder;
  FixedClock m_clock{dateFromCalendar(2024, 6, 15), timeFromClock(12, 0)};
};

}  // namespace

TEST_F(Exchange, ExportWritesTheLogInDateOrderAndTheSameFileTwice) {
  writeFile(std::string(5000, 'x'));  // an earlier, longer file leaves nothing behind
  const JurnalRecord later = contact(dateFromCalendar(2004, 3, 6), 0, 144.3, "C3");
  const JurnalRecord first =
      contact(dateFromCalendar(2004, 3, 5), timeFromClock(7, 5), 14.074, "A1");
  const JurnalRecord second =
      contact(dateFromCalendar(2004, 3, 5), timeFromClock(23, 59, 59), 0.136, "B2");
  {
    Log log;
    log.add(later);
    log.add(first);
    log.add(second);
  }
  const std::vector<std::string> expected = {exportLine(first), exportLine(second),
                                             exportLine(later)};
  ASSERT_EQ(runToEnd<Vyvod>(), Response::Completed);
  EXPECT_EQ(lines(jurnalTxt()), expected);
  const QByteArray once = jurnalTxt();
  ASSERT_EQ(runToEnd<Vyvod>(), Response::Completed);
  EXPECT_EQ(jurnalTxt(), once);
  EXPECT_TRUE(ErrorManager::instance().takeMessages().isEmpty());
}

TEST_F(Exchange, ExportOfAnEmptyLogEmptiesTheFileWithNoRecords) {
  writeFile("old line\r\n");
  EXPECT_EQ(runToEnd<Vyvod>(), Response::Cancelled);
  EXPECT_TRUE(jurnalTxt().isEmpty());
  const auto messages = ErrorManager::instance().takeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].title, "No Records");
}

TEST_F(Exchange, ExportToAFileHeldElsewhereWritesNothingAndSaysWhy) {
  {
    Log log;
    log.add(contact(dateFromCalendar(2004, 3, 5), timeFromClock(7, 5), 14.074, "A1"));
  }
  writeFile("held\r\n");
  // Another program holding the file: an exclusive lock on its own open file.
  const int fd =
      ::open(m_folder.file(QStringLiteral("jurnal.txt")).toLocal8Bit().constData(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EQ(runToEnd<Vyvod>(), Response::Cancelled);
  ::close(fd);
  EXPECT_EQ(jurnalTxt(), "held\r\n");
  const auto messages = ErrorManager::instance().takeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].level, ErrorLevel::Notice);
  EXPECT_TRUE(messages[0].text.contains("jurnal.txt")) << messages[0].text.toStdString();
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("занят"))) << messages[0].text.toStdString();
}

TEST_F(Exchange, CancelledExportLeavesAPrefixOfWholeLines) {
  {
    Log log;
    log.addGenerated(3000);
  }
  ASSERT_EQ(runToEnd<Vyvod>(), Response::Completed);
  const QByteArray full = jurnalTxt();

  // A clock that runs fast makes every slice end after a few records; Cancel after the first.
  const std::optional<Response> response = runToEnd<Vyvod>([](Vyvod& v) {
    ASSERT_NE(v.processManager(), nullptr);
    auto ticks = std::make_shared<qint64>(0);
    v.processManager()->setClock([ticks] { return *ticks += 7; });
    QPointer<Vyvod> guard(&v);
    QTimer::singleShot(30, &v, [guard] {
      if (guard && guard->progressWindow()) guard->progressWindow()->cancelButton()->click();
    });
  });
  EXPECT_EQ(response, Response::Cancelled);
  const QByteArray part = jurnalTxt();
  EXPECT_GT(part.size(), 0);
  EXPECT_LT(part.size(), full.size());
  EXPECT_TRUE(part.endsWith("\r\n"));
  EXPECT_EQ(full.left(part.size()), part);
}

TEST_F(Exchange, ImportAddsEveryRecordAndLeavesBonusAlone) {
  writeFile(
      " 5/03/04, 7:05,14.074,TEST1\r\n"
      "25/12/03,23:59,144.300,UA3ABC/MM123,59,57,\"Moscow, centre\",Op,W-100,-3,,#,#\r\n"
      "\x1A");
  EXPECT_EQ(runToEnd<Zagruzka>(), Response::Completed);
  EXPECT_TRUE(ErrorManager::instance().takeMessages().isEmpty());
  Log log;
  const auto all = log.all();
  ASSERT_EQ(all.size(), 2u);
  JurnalRecord expected =
      contact(dateFromCalendar(2003, 12, 25), timeFromClock(23, 59), 144.3, "UA3ABC/MM123");
  setField(expected.qth, "Moscow, centre");
  setField(expected.operatorName, "Op");
  setField(expected.diplom, "W-100");
  expected.bonus = -3;
  setField(expected.qslRes, "#");
  setField(expected.qlsSend, "#");
  EXPECT_EQ(all[0], expected);
  JurnalRecord four = contact(dateFromCalendar(2004, 3, 5), timeFromClock(7, 5), 14.074, "TEST1");
  setField(four.rss, "");
  setField(four.rsr, "");
  EXPECT_EQ(all[1], four);
  EXPECT_FALSE(QFile::exists(m_folder.file(QStringLiteral("BONUS.db"))));
}

TEST_F(Exchange, ImportWithoutTheFileOrRecordsIsANoticeAndAddsNothing) {
  EXPECT_EQ(runToEnd<Zagruzka>(), Response::Cancelled);
  const auto messages = ErrorManager::instance().takeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].level, ErrorLevel::Notice);
  EXPECT_EQ(messages[0].title, "File Access Error");
  EXPECT_EQ(messages[0].text, "File (jurnal.txt) could not be opened.  Error: File Not Found.");

  writeFile("");  // an empty file: nothing to process
  EXPECT_EQ(runToEnd<Zagruzka>(), Response::Cancelled);
  const auto empty = ErrorManager::instance().takeMessages();
  ASSERT_EQ(empty.size(), 1);
  EXPECT_EQ(empty[0].title, "No Records");

  // A pipe in its place is refused at once: reading it waited for a writer for ever.
  const QString path = m_folder.file(QStringLiteral("jurnal.txt"));
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  EXPECT_EQ(runToEnd<Zagruzka>(), Response::Cancelled);
  const auto pipe = ErrorManager::instance().takeMessages();
  ASSERT_EQ(pipe.size(), 1);
  EXPECT_EQ(pipe[0].text.toStdString(),
            "File (jurnal.txt) could not be opened.  Error: это не обычный файл, а канал или "
            "устройство.");

  // A folder in its place, and a file another program holds, in the storage's words too.
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), 0700), 0);
  EXPECT_EQ(runToEnd<Zagruzka>(), Response::Cancelled);
  const auto folder = ErrorManager::instance().takeMessages();
  ASSERT_EQ(folder.size(), 1);
  EXPECT_EQ(folder[0].text, "File (jurnal.txt) could not be opened.  Error: Is a directory.");
  ASSERT_EQ(::rmdir(QFile::encodeName(path).constData()), 0);
  writeFile("1/1/04,,,OK1\r\n");
  const int held = ::open(QFile::encodeName(path).constData(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_EQ(runToEnd<Zagruzka>(), Response::Cancelled);
  ::close(held);
  const auto busy = ErrorManager::instance().takeMessages();
  ASSERT_EQ(busy.size(), 1);
  EXPECT_EQ(busy[0].text, "File (jurnal.txt) could not be opened.  Error: File In Use.");
  Log log;
  EXPECT_EQ(log.file().count(), 0);
}

// A log that refuses writes stops the import at its first add, and the summary says so with
// the reason; a torn last line is reported on its own.
TEST_F(Exchange, ARefusedWriteStopsTheImportAndSaysWhy) {
  { Log log; }
  const QString path = m_folder.file(QStringLiteral("JURNAL.db"));
  ASSERT_EQ(::chmod(path.toUtf8().constData(), 0444), 0);
  writeFile("1/1/04,,,OK1\r\n\r\n2/1/04,,,OK2\r\n3/1/04,,,OK3\r\n");
  EXPECT_EQ(runToEnd<Zagruzka>(), Response::Cancelled);
  ::chmod(path.toUtf8().constData(), 0644);
  FileManager::resetAll();  // the run left the log read-only
  const auto messages = ErrorManager::instance().takeMessages();
  ASSERT_EQ(messages.size(), 1);  // the notice of the read-only log goes to core's own sink here
  EXPECT_EQ(messages[0].text.toStdString(),
            "Загрузка остановлена на строке 1 файла jurnal.txt.  Ошибка: attempt to write a "
            "readonly database."
            "  Добавлено записей: 0; следующую загрузку начните со строки 1.");
  Log log;
  EXPECT_EQ(log.file().count(), 0);
}

TEST_F(Exchange, TornLastLineIsReportedAndTheRestAdded) {
  writeFile("1/1/04,,,OK1\n2/1/04,,,OK2\n 3/01/04, 7:05,14.0");
  EXPECT_EQ(runToEnd<Zagruzka>(), Response::Completed);
  const auto messages = ErrorManager::instance().takeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].text.toStdString(),
            "Неполная последняя строка 3 файла jurnal.txt не добавлена.");
  Log log;
  EXPECT_EQ(log.file().count(), 2);
}

// Lines that are no contact are counted with the first of them and skipped, the run goes on;
// control characters become blanks, a 0x1A inside the file is data, and dates that rolled over
// are counted. The window's notice and the headless result say the same.
TEST_F(Exchange, ImportCountsRefusedLinesAndChangedContacts) {
  const std::string file = std::string("1/1/04,,,UA\0AAA,,,,,,,re\x1Amark\r\n", 31) +
                           "no commas here\r\n"
                           "a,b,c\r\n"
                           "2/1/04,,,R2B,,,,,,99999999999999999999\r\n"
                           "3/1/04,,-1e308,R3C\r\n"
                           "31/02/04,,,R4D\r\n"
                           "4/1/04,,,R5E\r\n";
  writeFile(file);
  EXPECT_EQ(runToEnd<Zagruzka>(), Response::Completed);
  const auto messages = ErrorManager::instance().takeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].title.toStdString(), "Загрузка базы из текста");
  EXPECT_EQ(messages[0].text.toStdString(),
            "Не добавлено строк с ошибками: 4.  Первая из них — строка 2 файла jurnal.txt: "
            "неполная строка без даты и позывного.\n"
            "Управляющие символы заменены пробелами в связях: 1.\n"
            "Даты с несуществующим днём или месяцем (например, 31/02) перенесены на следующие "
            "дни в связях: 1.");
  {
    Log log;
    const auto all = log.all();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(fieldText(all[0].radio), "UA AAA");
    EXPECT_EQ(fieldText(all[0].remarks), "re mark");
    EXPECT_EQ(fieldText(all[1].radio), "R5E");
    EXPECT_EQ(fieldText(all[2].radio), "R4D");
    EXPECT_EQ(calendarFromDate(all[2].date), (CalendarDate{2004, 3, 2}));
  }
  removeLog();

  ThreadFiles files;
  const ImportResult result = runImportHeadless(files);
  EXPECT_EQ(result.outcome, ProcessManager::Outcome::Completed);
  EXPECT_EQ(result.added, 3u);
  EXPECT_EQ(result.refused, 4u);
  EXPECT_EQ(result.firstRefusedLine, 2u);
  EXPECT_EQ(result.firstRefusal, "неполная строка без даты и позывного");
  EXPECT_EQ(result.controlsReplaced, 1u);
  EXPECT_EQ(result.datesRolledOver, 1u);
  EXPECT_EQ(result.failures, messages[0].text.toStdString());
}

// A log that holds a Ctrl-Z (from before control characters were blanked on the way in) comes
// back whole through the export and the import: the byte is data, not the end of the file.
TEST_F(Exchange, ACtrlZInTheLogLosesNoContactOnTheWayBack) {
  {
    Log log;
    JurnalRecord first = contact(dateFromCalendar(2004, 1, 1), 0, 7.0, "R1A");
    setField(first.remarks,
             "a\x1A"
             "b");
    log.add(first);
    log.add(contact(dateFromCalendar(2004, 1, 2), 0, 7.0, "R2B"));
  }
  ASSERT_EQ(runToEnd<Vyvod>(), Response::Completed);
  removeLog();
  EXPECT_EQ(runToEnd<Zagruzka>(), Response::Completed);
  const auto messages = ErrorManager::instance().takeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].text.toStdString(), "Управляющие символы заменены пробелами в связях: 1.");
  Log log;
  const auto all = log.all();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(fieldText(all[0].remarks), "a b");
  EXPECT_EQ(fieldText(all[1].radio), "R2B");
}

TEST_F(Exchange, ImportCommitsBetweenSlicesAndCancelKeepsWholeContacts) {
  {
    Log log;
    log.addGenerated(2000);
  }
  ASSERT_EQ(runToEnd<Vyvod>(), Response::Completed);
  removeLog();  // the import adds into a fresh log

  bool savedMeanwhile = false;
  const std::optional<Response> response = runToEnd<Zagruzka>([&savedMeanwhile](Zagruzka& z) {
    ASSERT_NE(z.processManager(), nullptr);
    auto ticks = std::make_shared<qint64>(0);
    z.processManager()->setClock([ticks] { return *ticks += 7; });
    QPointer<Zagruzka> guard(&z);
    // Another window saves a contact while the import runs: its write must not wait for the
    // import's transaction. Then Cancel.
    QTimer::singleShot(30, &z, [guard, &savedMeanwhile] {
      ThreadFiles other;
      if (FileManager::jurnal().open(other)) {
        savedMeanwhile =
            other.jurnalFile()->insert(contact(dateFromCalendar(2024, 1, 1), 0, 7.0, "OTHER")).ok();
        FileManager::jurnal().close(other);
      }
      if (guard && guard->progressWindow()) guard->progressWindow()->cancelButton()->click();
    });
  });
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_TRUE(savedMeanwhile);
  for (const auto& m : ErrorManager::instance().takeMessages())
    ADD_FAILURE() << "unexpected message " << m.title.toStdString() << ": " << m.text.toStdString();
  Log log;
  const std::int64_t count = log.file().count();
  EXPECT_GT(count, 1);
  EXPECT_LT(count, 2001);
}

TEST_F(Exchange, RoundTripGivesTheSameFile) {
  {
    Log log;
    log.addGenerated(1500);
    JurnalRecord r = contact(dateFromCalendar(2024, 2, 29), timeFromClock(0, 0), 1296.125, "R1A");
    setField(r.qth, utf8ToCp1251("Ёлкино"));
    r.bonus = -32768;
    log.add(r);
  }
  ASSERT_EQ(runToEnd<Vyvod>(), Response::Completed);
  const QByteArray first = jurnalTxt();
  removeLog();
  ASSERT_EQ(runToEnd<Zagruzka>(), Response::Completed);
  ASSERT_EQ(runToEnd<Vyvod>(), Response::Completed);
  const QByteArray second = jurnalTxt();
  EXPECT_EQ(lines(second).size(), 1501u);
  EXPECT_EQ(lines(second), lines(first));
}

TEST_F(Exchange, HeadlessRunsGiveWhatTheProceduresGive) {
  {
    Log log;
    log.addGenerated(1200);
  }
  ASSERT_EQ(runToEnd<Vyvod>(), Response::Completed);
  const QByteArray byProcedure = jurnalTxt();
  removeLog();

  // Into the empty log the headless import loads without keys and builds them at the end.
  ThreadFiles files;
  const ImportResult imported = runImportHeadless(files);
  EXPECT_EQ(imported.outcome, ProcessManager::Outcome::Completed);
  EXPECT_EQ(imported.added, 1200u);
  EXPECT_EQ(imported.failed, 0u);
  EXPECT_TRUE(imported.error.empty()) << imported.error;
  {
    Log log;
    EXPECT_EQ(log.file()
                  .read(JurSelection{JurKey::Radio, {}, {}, {}}, std::nullopt, true, true, 5)
                  .size(),
              5u);
  }
  EXPECT_TRUE(ErrorManager::instance().takeMessages().isEmpty());  // no key had to be rebuilt

  const ExportResult exported = runExportHeadless(files);
  EXPECT_EQ(exported.outcome, ProcessManager::Outcome::Completed);
  EXPECT_EQ(exported.lines, 1200u);
  EXPECT_EQ(jurnalTxt(), byProcedure);

  ASSERT_TRUE(QFile::remove(m_folder.file(QStringLiteral("jurnal.txt"))));
  const ImportResult missing = runImportHeadless(files);
  EXPECT_EQ(missing.outcome, ProcessManager::Outcome::Failed);
  EXPECT_NE(missing.error.find("jurnal.txt"), std::string::npos);
  EXPECT_EQ(missing.added, 0u);
}

// The errors a headless run ends with are read by people and scripts: each stays word for word,
// and an export whose last lines were not written fails even when the walk completed.
TEST(ExchangeRunErrors, HeadlessTextsAndOutcomes) {
  using O = ProcessManager::Outcome;
  struct Case {
    Result openError;
    bool written;
    Result writeError;
    O outcome;
    const char* error;
    O after;
  };
  const Case cases[] = {
      {systemFailure(ENOENT),
       true,
       {},
       O::Failed,
       "файл /x/j.txt не открыт для записи: файл не найден",
       O::Failed},
      {{},
       false,
       systemFailure(ENOSPC),
       O::Completed,
       "ошибка записи в /x/j.txt: нет места на диске",
       O::Failed},
      {{}, true, {}, O::Failed, "ошибка чтения файла Jurnal: disk I/O error", O::Failed},
      {{}, true, {}, O::Completed, "", O::Completed},
  };
  for (const Case& c : cases) {
    O outcome = c.outcome;
    EXPECT_EQ(
        exportRunError("/x/j.txt", c.openError, c.written, c.writeError, "disk I/O error", outcome),
        c.error);
    EXPECT_EQ(outcome, c.after) << c.error;
  }
  EXPECT_EQ(importRunError("/x/j.txt", O::Failed, systemFailure(EACCES), "full"),
            "ошибка чтения файла /x/j.txt: нет доступа к файлу");
  EXPECT_EQ(importRunError("/x/j.txt", O::Completed, Result(), "full"),
            "ключи файла Jurnal не построены: full");
  EXPECT_EQ(importRunError("/x/j.txt", O::Completed, Result(), ""), "");
  EXPECT_EQ(systemFailure(EWOULDBLOCK).text(), "файл занят другой программой");
}
