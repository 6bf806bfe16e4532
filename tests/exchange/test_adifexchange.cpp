// The ADIF export and import runs on a real log in a scratch folder: the date range, the
// header, the summary with the first failure, duplicates on a second import, kept fields
// written back, and the import procedure from its file chooser to its notice.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <optional>

#include "core/adifadder.h"
#include "core/adireader.h"
#include "core/daytime.h"
#include "core/filemanager.h"
#include "core/jurnalfile.h"
#include "core/threadfiles.h"
#include "exchange/adifexportrun.h"
#include "exchange/adifimportrun.h"
#include "exchange/adifzagruzka.h"
#include "platform/context.h"
#include "platform/errormanager.h"
#include "support/testsupport.h"

using namespace jurnal;
using jurnal::test::ScratchFolder;
using jurnal::test::waitFor;

namespace {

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
    auto* p = new AdifZagruzka(std::make_shared<Context>());
    QPointer<AdifZagruzka> guard(p);
    std::optional<Response> response;
    QObject::connect(p, &Procedure::finished, [&response](Response r) { response = r; });
    p->start();
    EXPECT_TRUE(
        waitFor([&] { return guard && guard->fileDialog() && guard->fileDialog()->isVisible(); }));
    if (!guard || !guard->fileDialog()) return {};
    guard->fileDialog()->selectFile(m_folder.file(QString::fromLatin1(name)));
    static_cast<QDialog*>(guard->fileDialog())->accept();
    EXPECT_TRUE(waitFor([&] { return response.has_value(); }, 20000));
    const auto messages = ErrorManager::instance().takeMessages();
    return messages.isEmpty() ? QString() : messages.last().text;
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
  writeFile(QStringLiteral("in.adi"), std::string("header text <ADIF_VER:5>3.1.7<EOH>\n") + kThree +
                                          "<QSO_DATE:8>20240121<EOR>\n");
  ThreadFiles files;
  const AdifImportResult first = runAdifImportHeadless(files, path("in.adi"), AdifForm::Adi);
  EXPECT_TRUE(first.error.empty()) << first.error;
  EXPECT_EQ(adifImportSummary(first.added, first.duplicates, first.failed),
            "3 contacts added, 0 duplicates skipped, 1 failures");
  EXPECT_EQ(first.firstFailedRecord, 4u);
  EXPECT_NE(first.firstFailure.find("CALL"), std::string::npos);
  // The same file again, into the log that now has the contacts (keys kept).
  const AdifImportResult again = runAdifImportHeadless(files, path("in.adi"), AdifForm::Adi);
  EXPECT_EQ(adifImportSummary(again.added, again.duplicates, again.failed),
            "0 contacts added, 3 duplicates skipped, 1 failures");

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
