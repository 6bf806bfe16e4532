// The ADIF export and import runs on a real log in a scratch folder: the date range, the
// header, the summary with the first failure, duplicates on a second import, kept fields
// written back, the import procedure from its file chooser to its notice, a generated log
// round trip, malformed files, a log whose disk fills, what ADI says of its Cyrillic, the
// station's own callsign, operator and locator, and the paper, LoTW and eQSL statuses through
// the log and back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <optional>

#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

#include "core/adif/adifadder.h"
#include "core/adif/adireader.h"
#include "core/adif/adxreader.h"
#include "core/daytime.h"
#include "core/files/filemanager.h"
#include "core/files/generator.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/messages.h"
#include "core/settings/stationsettings.h"
#include "exchange/adifexportrun.h"
#include "exchange/adifimportrun.h"
#include "exchange/adifvyvod.h"
#include "exchange/adifzagruzka.h"
#include "platform/context.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"
#include "support/chooserrun.h"
#include "support/testsupport.h"

using namespace jurnal;
using jurnal::test::runThroughTheChooser;
using jurnal::test::ScratchFolder;
using jurnal::test::waitFor;

namespace {

// The period dialog of the export, answering "the whole log" at once.
class WholePeriod final : public Procedure {
 public:
  explicit WholePeriod(ContextPtr context)
      : Procedure(QString(name::getdateADIF), std::move(context)) {}

 protected:
  QWidget* createWindow() override { return new QWidget; }
  void windowOpened() override {
    QTimer::singleShot(0, this, [this] { finish(Response::Completed); });
  }
};

// The import's counts: contacts added, duplicates skipped, failures.
void expectCounts(const AdifImportResult& r, std::uint64_t added, std::uint64_t duplicates,
                  std::uint64_t failed) {
  EXPECT_EQ(r.added, added);
  EXPECT_EQ(r.duplicates, duplicates);
  EXPECT_EQ(r.failed, failed);
}

class AdifExchange : public ::testing::Test {
 protected:
  void SetUp() override { ErrorManager::instance().takeMessages(); }
  void TearDown() override { ErrorManager::instance().takeMessages(); }

  void writeFile(const QString& name, const std::string& bytes) {
    QFile f(m_folder.file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  std::string path(const char* name) const {
    return m_folder.file(QString::fromLatin1(name)).toStdString();
  }
  // Runs the import procedure on `name` as a user picks it in the chooser; its last notice.
  QString importThroughTheChooser(const char* name) {
    return runThroughTheChooser(new AdifZagruzka(std::make_shared<Context>()),
                                [&](QFileDialog* chooser) {
                                  chooser->selectFile(m_folder.file(QString::fromLatin1(name)));
                                  static_cast<QDialog*>(chooser)->accept();
                                });
  }
  // Runs the export procedure over the whole log into `name` as a user picks it; its last notice.
  QString exportThroughTheMenu(const char* name) {
    globals().date = globals().date2 = 0;
    Runtime::instance().registry().add(QString(name::getdateADIF),
                                       [](ContextPtr c) { return new WholePeriod(std::move(c)); });
    return runThroughTheChooser(
        new AdifVyvod(std::make_shared<Context>()), [&](QFileDialog* chooser) {
          // The save chooser's accept() does not end it on the offscreen
          // platform: the choice is handed in by the signal the chooser
          // reports it with.
          chooser->hide();
          emit chooser->fileSelected(m_folder.file(QString::fromLatin1(name)));
        });
  }
  std::vector<AdifRecord> readAdi(const char* name) {
    const QByteArray bytes = m_folder.read(QString::fromLatin1(name));
    return parseAdi(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  }

  ScratchFolder m_folder;
};

const char* const kThree =
    "<CALL:3>R1A<QSO_DATE:8>20240110<TIME_ON:4>1000<FREQ:5>7.010<MODE:2>CW<EOR>\n"
    "<CALL:3>R1B<QSO_DATE:8>20240115<TIME_ON:4>1100<FREQ:6>14.074<MODE:3>FT8<GRIDSQUARE:4>KO85<EOR>"
    "\n"
    "<CALL:3>R1C<QSO_DATE:8>20240120<TIME_ON:4>1200<BAND:2>2m<RST_SENT:2>59<EOR>\n";

}  // namespace

TEST_F(AdifExchange, ImportSummaryThenExportOfARangeWithKeptFields) {
  writeFile(QStringLiteral("in.adi"),
            std::string("header text <ADIF_VER:5>3.1.7<EOH>\n") + kThree + "<NAME:4>Ivan<EOR>\n");
  ThreadFiles files;
  const AdifImportResult first = runAdifImportHeadless(files, path("in.adi"), AdifForm::Adi);
  EXPECT_TRUE(first.error.empty()) << first.error;
  expectCounts(first, 3, 0, 1);
  EXPECT_EQ(first.firstFailedRecord, 4u);
  EXPECT_NE(first.firstFailure.find("CALL"), std::string::npos);
  // The same file again, into the log that now has the contacts (keys kept).
  const AdifImportResult again = runAdifImportHeadless(files, path("in.adi"), AdifForm::Adi);
  expectCounts(again, 0, 3, 1);

  AdifExportSettings settings;
  settings.path = path("out.adi");
  settings.from = dateFromCalendar(2024, 1, 12);
  settings.to = dateFromCalendar(2024, 1, 20);
  settings.defaultMode = "SSB";
  const AdifExportResult exported = runAdifExportHeadless(files, settings);
  EXPECT_TRUE(exported.error.empty()) << exported.error;
  EXPECT_EQ(exported.written, 2u);
  const auto records = readAdi("out.adi");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].get("CALL"), "R1B");
  EXPECT_EQ(records[0].get("MODE"), "FT8");
  EXPECT_EQ(records[0].get("GRIDSQUARE"), "KO85");
  EXPECT_EQ(records[0].get("FREQ"), "14.074");
  EXPECT_EQ(records[0].get("BAND"), "20m");
  EXPECT_EQ(records[1].get("CALL"), "R1C");
  EXPECT_EQ(records[1].get("BAND"), "2m");
  EXPECT_FALSE(records[1].has("FREQ"));
  EXPECT_EQ(records[1].get("MODE"), "SSB");  // from the two-digit report
  // The header the other programs read.
  const QByteArray bytes = m_folder.read(QStringLiteral("out.adi"));
  AdiReader head(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  AdifRecord r;
  ASSERT_TRUE(head.next(r));
  EXPECT_EQ(head.header().get("ADIF_VER"), "3.1.7");
  EXPECT_EQ(head.header().get("PROGRAMID"), "JURNAL");
  EXPECT_EQ(head.header().get("CREATED_TIMESTAMP").size(), 15u);
}

TEST_F(AdifExchange, AdxExportEndsTheDocumentEvenWhenTheRangeIsEmpty) {
  writeFile(QStringLiteral("in.adi"), kThree);
  ThreadFiles files;
  runAdifImportHeadless(files, path("in.adi"), AdifForm::Adi);
  AdifExportSettings settings;
  settings.path = path("none.adx");
  settings.form = AdifForm::Adx;
  settings.from = dateFromCalendar(2030, 1, 1);
  const AdifExportResult result = runAdifExportHeadless(files, settings);
  EXPECT_EQ(result.outcome, ProcessManager::Outcome::NoRecords);
  const QByteArray bytes = m_folder.read(QStringLiteral("none.adx"));
  EXPECT_TRUE(bytes.startsWith("<?xml")) << bytes.constData();
  EXPECT_TRUE(bytes.trimmed().endsWith("</ADX>")) << bytes.constData();
}

TEST_F(AdifExchange, ImportProcedureFromChooserToSummary) {
  writeFile(QStringLiteral("in.adi"), std::string(kThree) + "<CALL:2>R9<EOR>");
  EXPECT_EQ(importThroughTheChooser("in.adi"),
            QStringLiteral("Добавлено записей: 3, пропущено повторов: 0, ошибок: 1.\n"
                           "Первая ошибка — запись 4: нет даты (QSO_DATE)."));
}

// Contacts whose texts held control characters are stored with blanks, and the summary counts
// them; the headless run counts the same.
TEST_F(AdifExchange, ImportSummaryCountsContactsWithControlCharacters) {
  const std::string file = std::string(kThree) +
                           std::string("<CALL:6>UA\0AAA<QSO_DATE:8>20240121<EOR>\n", 40) +
                           "<CALL:3>R1E<QSO_DATE:8>20240122<COMMENT:3>a\x01"
                           "b<EOR>\n";
  writeFile(QStringLiteral("in.adi"), file);
  EXPECT_EQ(importThroughTheChooser("in.adi"),
            QStringLiteral("Добавлено записей: 5, пропущено повторов: 0, ошибок: 0.\n"
                           "Управляющие символы заменены пробелами в связях: 2."));
  {
    ThreadFiles files;
    ASSERT_TRUE(FileManager::jurnal().open(files));
    EXPECT_EQ(files.jurnalFile()->count(), 5);
    const auto ua = files.jurnalFile()->read(JurSelection{JurKey::Radio, {}, {}, "UA AAA"},
                                             std::nullopt, true, true, 5);
    FileManager::jurnal().close(files);
    EXPECT_EQ(ua.size(), 1u);
  }
  for (const char* name : {"JURNAL.db", "JURNAL.db-wal", "JURNAL.db-shm"})
    QFile::remove(m_folder.file(QString::fromLatin1(name)));
  ThreadFiles files;
  const AdifImportResult result = runAdifImportHeadless(files, path("in.adi"), AdifForm::Adi);
  EXPECT_EQ(result.added, 5u);
  EXPECT_EQ(result.controlsReplaced, 2u);
}

namespace {

// The export's period dialog answered at once: the whole log (the period in globals).

std::int64_t countOf(ThreadFiles& files, const char* sql) {
  sqlite3_stmt* st = nullptr;
  std::int64_t n = -1;
  if (sqlite3_prepare_v2(files.jurnalFile()->connection(), sql, -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

}  // namespace

TEST_F(AdifExchange, GeneratedLogComesBackWholeThroughAdiAndAdx) {
  constexpr std::int64_t kCount = 3000;
  std::int64_t withoutCall = 0;
  {
    ThreadFiles files;
    ASSERT_TRUE(FileManager::jurnal().open(files));
    ASSERT_TRUE(Generator::generate(*files.jurnalFile(), kCount, 7, dateFromCalendar(2024, 6, 15)));
    withoutCall = countOf(files, "SELECT count(*) FROM jurnal WHERE radio = ''");
    FileManager::jurnal().close(files);
    for (const char* name : {"log.adi", "log.adx"}) {
      AdifExportSettings settings;
      settings.path = path(name);
      settings.form = *adifFormOfPath(name);
      const AdifExportResult out = runAdifExportHeadless(files, settings);
      ASSERT_TRUE(out.error.empty()) << out.error;
      ASSERT_EQ(out.written, static_cast<std::uint64_t>(kCount));
    }
  }
  ASSERT_GT(withoutCall, 0);  // the log has contacts without a callsign
  for (const char* name : {"log.adi", "log.adx"}) {
    SCOPED_TRACE(name);
    const std::string file = path(name);
    ScratchFolder empty;  // the working folder while it lives
    ThreadFiles files;
    const AdifImportResult first = runAdifImportHeadless(files, file, *adifFormOfPath(name));
    EXPECT_TRUE(first.error.empty()) << first.error;
    expectCounts(first, 3000, 0, 0);
    EXPECT_EQ(first.failed, 0u) << first.firstFailure;
    const AdifImportResult again = runAdifImportHeadless(files, file, *adifFormOfPath(name));
    expectCounts(again, 0, 3000, 0);
    ASSERT_TRUE(FileManager::jurnal().open(files));
    EXPECT_EQ(countOf(files, "SELECT count(*) FROM jurnal WHERE radio = ''"), withoutCall);
    FileManager::jurnal().close(files);
  }
}

TEST_F(AdifExchange, MalformedFilesAreFailuresWithTheirReason) {
  const std::string longComment(AdiReader::kMaxValue + 10, 'c');
  const std::string record = "<CALL>R1</CALL><QSO_DATE>20240115</QSO_DATE>";
  const struct {
    const char* name;
    std::string bytes;
    std::string why;
  } cases[] = {
      {"record.adx",
       "<ADX><HEADER><ADIF_VER>3.1.4</ADIF_VER><RECORDS><RECORD>" + record +
           "</RECORD></RECORDS></ADX>",
       messageText(MessageCode::AdifHeaderNotClosed).text},
      {"comment.adx",
       "<ADX><HEADER></HEADER><RECORDS><RECORD>" + record + "<COMMENT>" + longComment +
           "</COMMENT></RECORD></RECORDS></ADX>",
       "поле длиннее 1 МБ"},
      {"comment.adi",
       "<CALL:2>R1<QSO_DATE:8>20240115<COMMENT:" + std::to_string(longComment.size()) + ">" +
           longComment + "<EOR>",
       "поле длиннее 1 МБ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(QString::fromLatin1(c.name), c.bytes);
    ThreadFiles files;
    const AdifImportResult r = runAdifImportHeadless(files, path(c.name), *adifFormOfPath(c.name));
    expectCounts(r, 0, 0, 1);
    EXPECT_EQ(r.firstFailedRecord, 1u);
    EXPECT_EQ(r.firstFailure, c.why);
  }
}

TEST_F(AdifExchange, AFullDiskStopsTheImportAndIsNamed) {
  // An early record that is no contact, then contacts enough to fill the room the log is given.
  std::string adi = "<NAME:4>Ivan<EOR>\n";
  const std::string remark(200, 'r');
  for (int i = 0; i < 3000; ++i)
    adi += "<CALL:6>R" + std::to_string(10000 + i) + "<QSO_DATE:8>20240115<GRIDSQUARE:4>KO85" +
           "<NOTES:200>" + remark + "<EOR>\n";
  writeFile(QStringLiteral("in.adi"), adi);
  ThreadFiles files;
  ASSERT_TRUE(FileManager::jurnal().open(files));
  sqlite3* db = files.jurnalFile()->connection();
  // Room for a few hundred contacts with their kept fields.
  const std::int64_t pages = countOf(files, "PRAGMA page_count");
  ASSERT_EQ(sqlite3_exec(db, ("PRAGMA max_page_count=" + std::to_string(pages + 150)).c_str(),
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const AdifImportResult r = runAdifImportHeadless(files, path("in.adi"), AdifForm::Adi);
  EXPECT_NE(r.error.find("disk is full"), std::string::npos) << r.error;
  EXPECT_EQ(r.error.rfind("импорт остановлен на записи ", 0), 0u) << r.error;
  // The earlier failure stays the first; the rest of the file was not read.
  EXPECT_EQ(r.firstFailedRecord, 1u);
  EXPECT_NE(r.firstFailure.find("CALL"), std::string::npos);
  // Every record up to the one that met the full disk is added or counted; none after it.
  const std::size_t at = std::strlen("импорт остановлен на записи ");
  const std::uint64_t stopRecord = std::stoull(r.error.substr(at));
  EXPECT_EQ(r.added + r.failed, stopRecord);
  EXPECT_LT(stopRecord, 3001u);
  EXPECT_EQ(countOf(files, "SELECT count(*) FROM jurnal"), static_cast<std::int64_t>(r.added));
  FileManager::jurnal().close(files);
}

TEST_F(AdifExchange, AdiExportSaysHowManyContactsHadCyrillicTransliterated) {
  writeFile(QStringLiteral("in.adx"),
            "<ADX><HEADER></HEADER><RECORDS>"
            "<RECORD><CALL>R1</CALL><QSO_DATE>20240115</QSO_DATE>"
            "<QTH_INTL>Москва</QTH_INTL></RECORD>"
            "<RECORD><CALL>R2</CALL><QSO_DATE>20240116</QSO_DATE>"
            "<APP PROGRAMID=\"JURNAL\" FIELDNAME=\"DIPLOM\">Р-100-О</APP></RECORD>"
            "<RECORD><CALL>R3</CALL><QSO_DATE>20240117</QSO_DATE><QTH>Moskva</QTH></RECORD>"
            "</RECORDS></ADX>");
  ThreadFiles files;
  ASSERT_EQ(runAdifImportHeadless(files, path("in.adx"), AdifForm::Adx).added, 3u);
  const struct {
    const char* name;
    std::uint64_t transliterated;
  } cases[] = {{"out.adi", 2}, {"out.adx", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdifExportSettings settings;
    settings.path = path(c.name);
    settings.form = *adifFormOfPath(c.name);
    const AdifExportResult r = runAdifExportHeadless(files, settings);
    EXPECT_EQ(r.written, 3u);
    EXPECT_EQ(r.transliterated, c.transliterated);
  }
  // The menu's export says it in its notice.
  EXPECT_EQ(exportThroughTheMenu("menu.adi"),
            QStringLiteral("В файл %1 записано связей: 3.\nВ 2 из них кириллица записана "
                           "латиницей: ADI допускает только ASCII.  Формат ADX сохраняет "
                           "кириллицу.")
                .arg(m_folder.file(QStringLiteral("menu.adi"))));
}

TEST_F(AdifExchange, ExportWritesTheStationOfTheSettingsFileWhereTheContactHasNone) {
  // The second contact came from a digital-mode program with its own station callsign.
  writeFile(QStringLiteral("in.adi"),
            "<CALL:3>R1A<QSO_DATE:8>20240110<TIME_ON:4>1000<FREQ:5>7.010<MODE:2>CW<EOR>\n"
            "<CALL:3>R1B<QSO_DATE:8>20240115<TIME_ON:4>1100<FREQ:6>14.074<MODE:3>FT8"
            "<STATION_CALLSIGN:5>RK3XX<EOR>\n");
  ThreadFiles files;
  ASSERT_EQ(runAdifImportHeadless(files, path("in.adi"), AdifForm::Adi).added, 2u);
  ASSERT_TRUE(saveStationIdentity(iniFilePath().toStdString(), {"R3ABC", "KO85ts", "UA3XYZ"}));
  exportThroughTheMenu("station.adi");
  const auto records = readAdi("station.adi");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].get("STATION_CALLSIGN"), "R3ABC");
  EXPECT_EQ(records[1].get("STATION_CALLSIGN"), "RK3XX") << "the contact's own stays";
  for (const AdifRecord& r : records) {
    EXPECT_EQ(r.get("OPERATOR"), "UA3XYZ");
    EXPECT_EQ(r.get("MY_GRIDSQUARE"), "KO85ts");
  }
  const QByteArray bytes = m_folder.read(QStringLiteral("station.adi"));
  EXPECT_EQ(bytes.count("<STATION_CALLSIGN:"), 2) << "one per contact, never twice";

  // Without a station set up, none of the three is written.
  AdifExportSettings settings;
  settings.path = path("none.adx");
  settings.form = AdifForm::Adx;
  ASSERT_EQ(runAdifExportHeadless(files, settings).written, 2u);
  const QByteArray adx = m_folder.read(QStringLiteral("none.adx"));
  EXPECT_EQ(adx.count("<STATION_CALLSIGN>"), 1) << adx.toStdString();
  EXPECT_FALSE(adx.contains("<OPERATOR>"));
  EXPECT_FALSE(adx.contains("<MY_GRIDSQUARE>"));
}

TEST_F(AdifExchange, PaperLotwAndEqslStatusesComeBackThroughTheLogInAdiAndAdx) {
  // Every status a contact's confirmations have, as another program or LoTW and eQSL write
  // them: sent and received with dates, the eQSL authenticity guaranteed, requested, queued.
  const struct {
    const char* name;
    const char* first;   // all confirmed
    const char* second;  // asked for, not yet
  } fields[] = {
      {"QSL_SENT", "Y", "R"},      {"QSL_RCVD", "Y", "N"},
      {"LOTW_QSL_SENT", "Y", "Q"}, {"LOTW_QSLSDATE", "20240116", ""},
      {"LOTW_QSL_RCVD", "Y", "R"}, {"LOTW_QSLRDATE", "20240201", ""},
      {"EQSL_QSL_SENT", "Y", "N"}, {"EQSL_QSLSDATE", "20240117", ""},
      {"EQSL_QSL_RCVD", "V", "I"}, {"EQSL_QSLRDATE", "20240202", ""},
      {"EQSL_AG", "Y", "N"},
  };
  std::string adi = "<ADIF_VER:5>3.1.4<EOH>\n";
  for (const bool first : {true, false}) {
    adi += first ? "<CALL:4>R1AA<QSO_DATE:8>20240115<TIME_ON:4>1000"
                 : "<CALL:4>R1BB<QSO_DATE:8>20240115<TIME_ON:4>1100";
    adi += "<FREQ:6>14.074<MODE:3>FT8";
    for (const auto& f : fields) {
      const std::string value = first ? f.first : f.second;
      if (!value.empty())
        adi += "<" + std::string(f.name) + ":" + std::to_string(value.size()) + ">" + value;
    }
    adi += "<EOR>\n";
  }
  writeFile(QStringLiteral("in.adi"), adi);
  const auto readAdx = [this](const char* name) {
    const std::string text = m_folder.read(QString::fromLatin1(name)).toStdString();
    AdxReader reader(text);
    std::vector<AdifRecord> out;
    for (AdifRecord r; reader.next(r);) out.push_back(r);
    return out;
  };
  // In, out, in again into an empty log and out again: the same statuses every time.
  std::string from = path("in.adi");
  for (const char* name : {"out.adi", "out.adx", "again.adi"}) {
    SCOPED_TRACE(name);
    ScratchFolder log;  // each round into an empty log
    ThreadFiles files;
    const AdifImportResult in = runAdifImportHeadless(files, from, *adifFormOfPath(from));
    ASSERT_TRUE(in.error.empty()) << in.error;
    expectCounts(in, 2, 0, 0);
    // Paper, LoTW and eQSL received (V, verified, is received) are the contact's confirmations.
    ASSERT_TRUE(FileManager::jurnal().open(files));
    EXPECT_EQ(countOf(files, "SELECT qsl FROM jurnal_country WHERE contact = 1"), 1 | 2 | 4);
    EXPECT_EQ(countOf(files, "SELECT qsl FROM jurnal_country WHERE contact = 2"), 0);
    FileManager::jurnal().close(files);
    AdifExportSettings settings;
    settings.path = path(name);
    settings.form = *adifFormOfPath(name);
    const AdifExportResult out = runAdifExportHeadless(files, settings);
    ASSERT_TRUE(out.error.empty()) << out.error;
    ASSERT_EQ(out.written, 2u);
    const std::vector<AdifRecord> back =
        settings.form == AdifForm::Adx ? readAdx(name) : readAdi(name);
    ASSERT_EQ(back.size(), 2u);
    for (const auto& f : fields) {
      SCOPED_TRACE(f.name);
      EXPECT_EQ(back[0].get(f.name), f.first);
      // The paper statuses are always written (N where nothing is set).
      EXPECT_EQ(back[1].get(f.name), std::string_view(f.second));
    }
    from = path(name);
  }
}
