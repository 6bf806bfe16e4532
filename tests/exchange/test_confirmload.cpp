// «Загрузить отчёт LoTW/eQSL...» from its file chooser to its notice: the confirmed contact
// marked, the summary with the unmatched file, [LoTW] LastQsl kept, and an error page refused
// with nothing marked.
#include <gtest/gtest.h>

#include <optional>

#include <QFile>
#include <QFileDialog>
#include <QPointer>

#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/settings/profile.h"
#include "exchange/adifimportrun.h"
#include "exchange/confirmload.h"
#include "platform/context.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "support/chooserrun.h"
#include "support/testsupport.h"

using namespace jurnal;
using jurnal::test::ScratchFolder;
using jurnal::test::waitFor;

namespace {

// Each test starts from a log with one contact: R1B, 2024-01-15 11:00, 14.074 FT8, imported from
// log.adi. Report rows are then matched against that contact.
class ConfirmLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This drains the messages earlier tests left, so the notices checked here come only from this
    // run.
    ErrorManager::instance().takeMessages();
    write("log.adi",
          "<EOH>\n<CALL:3>R1B<QSO_DATE:8>20240115<TIME_ON:4>1100<FREQ:6>14.074<MODE:3>FT8<EOR>\n");
    ThreadFiles files;
    const AdifImportResult added =
        runAdifImportHeadless(files, m_folder.file("log.adi").toStdString(), AdifForm::Adi);
    // A failed ASSERT in SetUp stops the test, so no test runs unless exactly one contact was
    // added.
    ASSERT_EQ(added.added, 1u) << added.error;
  }
  void TearDown() override { ErrorManager::instance().takeMessages(); }

  void write(const char* name, const std::string& bytes) {
    QFile f(m_folder.file(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  // Runs the procedure on `name` as a user picks it in the chooser; its last notice.
  QString loadThroughTheChooser(const char* name) {
    return test::runThroughTheChooser(
        new ConfirmLoad(std::make_shared<Context>()), [&](QFileDialog* chooser) {
          chooser->selectFile(m_folder.file(QString::fromLatin1(name)));
          // Accepting the dialog stands for the user pressing OK on the file chosen just above.
          static_cast<QDialog*>(chooser)->accept();
        });
  }
  std::string lotwMark() {
    ThreadFiles files;
    // This uses EXPECT rather than ASSERT because gtest's ASSERT macros compile only in functions
    // returning void.
    EXPECT_TRUE(FileManager::jurnal().open(files));
    JurnalFile& file = *files.jurnalFile();
    // The log holds only the SetUp contact, so the first row is that contact. This field is what
    // the procedure writes when it confirms a contact.
    std::string mark = file.extras().get(file.first({})->id, "LOTW_QSL_RCVD");
    FileManager::jurnal().close(files);
    return mark;
  }

  ScratchFolder m_folder;
};

// R1B at 11:05 counts as the 11:00 contact and is confirmed. R9Z matches nothing, so it is counted
// as not found and goes to the unmatched- file named in the notice.
TEST_F(ConfirmLoadTest, MarksTheConfirmedContactAndTellsTheSummary) {
  write("lotwreport.adi",
        "<PROGRAMID:4>LoTW<APP_LoTW_LASTQSL:19>2024-03-01 10:11:12<EOH>\n"
        "<CALL:3>R1B<BAND:3>20m<MODE:3>FT8<QSO_DATE:8>20240115<TIME_ON:4>1105<QSL_RCVD:1>Y<EOR>\n"
        "<CALL:3>R9Z<BAND:3>20m<MODE:3>FT8<QSO_DATE:8>20240115<TIME_ON:4>1105<QSL_RCVD:1>Y<EOR>\n");
  const QString notice = loadThroughTheChooser("lotwreport.adi");
  EXPECT_TRUE(notice.startsWith(
      QStringLiteral("1 подтверждено, 0 уже было, 0 неоднозначно, 1 не найдено (файл ")))
      << notice.toStdString();
  EXPECT_TRUE(notice.contains(QStringLiteral("unmatched-"))) << notice.toStdString();
  EXPECT_EQ(lotwMark(), "Y");
  // The header's APP_LoTW_LASTQSL value is stored as [LoTW] LastQsl in the ini file.
  EXPECT_EQ(getProfileString(iniFilePath().toStdString(), "LoTW", "LastQsl"),
            "2024-03-01 10:11:12");
}

TEST_F(ConfirmLoadTest, AnErrorPageIsRefusedAndNothingIsMarked) {
  // The text has no ADIF header or records, only an HTML page.
  write("lotwreport.adi", "<html><body>Username/password incorrect</body></html>\n");
  const QString notice = loadThroughTheChooser("lotwreport.adi");
  EXPECT_TRUE(notice.contains(QStringLiteral("это не отчёт LoTW или eQSL")))
      << notice.toStdString();
  // An empty field shows the refused file marked nothing.
  EXPECT_EQ(lotwMark(), "");
}

}  // namespace
