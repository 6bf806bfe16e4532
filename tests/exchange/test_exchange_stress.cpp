// The menu export and import, many times over, while two journal lists page through the log
// and external sqlite3 readers come and go: never an error, never an empty list, never a lost
// contact.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/daytime.h"
#include "core/files/filemanager.h"
#include "core/files/generator.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/settings/globals.h"
#include "exchange/adifzagruzka.h"
#include "exchange/vyvod.h"
#include "exchange/zagruzka.h"
#include "platform/browse/browsejurnalview.h"
#include "platform/browse/browsemanager.h"
#include "platform/context.h"
#include "platform/errormanager.h"
#include "platform/logfileshield.h"
#include "support/testsupport.h"

using namespace jurnal;
using jurnal::test::waitFor;

namespace {

// A journal list as the journal window has it: its own logical thread with JURNAL open, a
// list fed page by page, the refresh watch on.
class JournalList {
 public:
  JournalList() {
    EXPECT_TRUE(FileManager::jurnal().open(m_context->files()));
    m_list.resize(600, 300);
    auto* bar = new QScrollBar(Qt::Vertical, &m_list);
    auto view = std::make_unique<BrowseJurnalView>(
        m_context->files(), std::vector<JurSelection>{JurSelection{}},
        [](const JurnalRecord& r, BrowseRow& row) { row.values = {QString::number(r.date)}; });
    m_browse = new BrowseManager(&m_list, bar, std::move(view), &m_list);
    m_browse->setColumns({{QStringLiteral("DATE"), 40}}, DialogUnits(m_list.font()));
    m_list.show();
    m_browse->start();
  }
  ~JournalList() { FileManager::jurnal().close(m_context->files()); }
  void page(int step) {
    static const Qt::Key keys[] = {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_End, Qt::Key_PageUp,
                                   Qt::Key_Home};
    QTest::keyClick(&m_list, keys[step % 5]);
  }
  int rows() const { return m_browse->model()->rowCount(); }

 private:
  ContextPtr m_context = std::make_shared<Context>();
  QTableView m_list;
  BrowseManager* m_browse;
};

template <typename P>
std::optional<Response> runToEnd() {
  auto* p = new P(std::make_shared<Context>());
  std::optional<Response> response;
  QObject::connect(p, &Procedure::finished, [&response](Response r) { response = r; });
  p->start();
  EXPECT_TRUE(waitFor([&] { return response.has_value(); }, 60000));
  jurnal::test::pumpEvents();
  return response;
}

std::int64_t storedCount() {
  ThreadFiles files;
  if (!FileManager::jurnal().open(files)) return -1;
  const std::int64_t n = files.jurnalFile()->count();
  FileManager::jurnal().close(files);
  return n;
}

}  // namespace

TEST(ExchangeStress, MenuExportAndImportWithPagingListsAndExternalReaders) {
  const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  if (sqlite3.isEmpty())
    GTEST_SKIP() << "the sqlite3 tool is not installed (scripts/setup installs sqlite3)";
  jurnal::test::ScratchFolder folder;
  FixedClock clock{dateFromCalendar(2024, 6, 15), timeFromClock(12, 0)};
  Clock::setCurrent(&clock);
  {
    ThreadFiles files;
    ASSERT_TRUE(FileManager::jurnal().open(files));
    ASSERT_TRUE(Generator::generate(*files.jurnalFile(), 2000, 7, dateFromCalendar(2024, 6, 15)));
    FileManager::jurnal().close(files);
  }
  ErrorManager::instance().takeMessages();
  std::int64_t expected = 2000;
  {
    JournalList first, second;
    int step = 0;
    QTimer pager;
    QObject::connect(&pager, &QTimer::timeout, [&] {
      first.page(step);
      second.page(step + 2);
      ++step;
    });
    pager.start(5);
    // External readers come and go all the time, each one opening and closing the file.
    std::vector<std::unique_ptr<QProcess>> readers;
    auto startReader = [&] {
      auto p = std::make_unique<QProcess>();
      p->start(sqlite3,
               {QStringLiteral("JURNAL.db"), QStringLiteral("SELECT count(*) FROM jurnal;")});
      readers.push_back(std::move(p));
    };
    const QByteArray small = [] {
      QByteArray lines;
      for (int i = 0; i < 150; ++i)
        lines += QByteArray(" 5/03/04, 7:05,14.074,STRESS") + QByteArray::number(i) + "\r\n";
      return lines;
    }();
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE(round);
      for (int i = 0; i < 2; ++i) startReader();
      EXPECT_EQ(runToEnd<Vyvod>(), Response::Completed);
      for (int i = 0; i < 4; ++i) startReader();
      QFile txt(folder.file(QStringLiteral("jurnal.txt")));
      ASSERT_TRUE(txt.open(QIODevice::WriteOnly | QIODevice::Truncate));
      txt.write(small);
      txt.close();
      for (auto& r : readers) r->waitForFinished(5000);
      readers.clear();
      EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("JURNAL.db-shm"))))
          << "a reader removed the shared memory";
      for (int i = 0; i < 4; ++i) startReader();
      EXPECT_EQ(runToEnd<Zagruzka>(), Response::Completed);
      expected += 150;
      for (auto& r : readers) r->waitForFinished(5000);
      readers.clear();
      waitFor([] { return false; }, 300);  // the lists' refresh watch looks again
      const auto messages = ErrorManager::instance().takeMessages();
      for (const auto& m : messages)
        ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
      EXPECT_GT(first.rows(), 0) << "the first list went empty";
      EXPECT_GT(second.rows(), 0) << "the second list went empty";
      EXPECT_EQ(storedCount(), expected);
      if (HasFailure()) break;
    }
  }
  EXPECT_EQ(storedCount(), expected);
  Clock::setCurrent(nullptr);
}

// Qt's file choosers and the print dialog (its file-name completion looks through the home
// folder) list the log's folder. Reading a file there to guess its type would close a descriptor
// of the log in this process and so drop every lock SQLite holds on it; an external reader that
// came and went afterwards would take the log for unused and remove its write-ahead log and index
// under this process's connections.
TEST(ExchangeStress, FileChoosersAndThePrintDialogLeaveTheLogToThisProcess) {
  const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  if (sqlite3.isEmpty())
    GTEST_SKIP() << "the sqlite3 tool is not installed (scripts/setup installs sqlite3)";
  jurnal::test::ScratchFolder folder;
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(folder.path()));  // the log lies in the home folder itself
  {
    ThreadFiles files;
    ASSERT_TRUE(FileManager::jurnal().open(files));
    ASSERT_TRUE(Generator::generate(*files.jurnalFile(), 300, 3, dateFromCalendar(2024, 6, 15)));
    FileManager::jurnal().close(files);
  }
  // Waits until every folder listing of the window is complete, types and icons included.
  const auto listed = [](QWidget* window) {
    bool loaded = false;
    for (QFileSystemModel* model : window->findChildren<QFileSystemModel*>())
      QObject::connect(model, &QFileSystemModel::directoryLoaded, [&loaded] { loaded = true; });
    waitFor([&] { return loaded; }, 3000);
    waitFor([] { return false; }, 200);
  };
  struct Opener {
    const char* name;
    std::function<void()> run;
  };
  const std::vector<Opener> openers = {
      {"the ADIF import's chooser",
       [&] {
         QPointer<AdifZagruzka> p = new AdifZagruzka(std::make_shared<Context>());
         p->start();
         ASSERT_TRUE(waitFor([&] { return p && p->fileDialog() && p->fileDialog()->isVisible(); }));
         listed(p->fileDialog());
         p->fileDialog()->reject();
         waitFor([&] { return p.isNull(); });
       }},
      {"a chooser in the log's folder",
       [&] {
         std::unique_ptr<QFileDialog> chooser(newFileChooser(
             nullptr, QStringLiteral("PDF"), folder.path(), QFileDialog::AcceptSave));
         chooser->setViewMode(QFileDialog::Detail);
         chooser->show();
         listed(chooser.get());
       }},
      {"the print dialog",
       [&] {
         QPrinter printer;
         QPrintDialog dialog(&printer);
         dialog.show();
         listed(&dialog);
       }},
  };
  for (const Opener& opener : openers) {
    SCOPED_TRACE(opener.name);
    ThreadFiles held;  // a journal window's connection, open all along
    ASSERT_TRUE(FileManager::jurnal().open(held));
    ASSERT_EQ(held.jurnalFile()->count(), 300);
    opener.run();
    QProcess reader;
    reader.start(sqlite3,
                 {QStringLiteral("JURNAL.db"), QStringLiteral("SELECT count(*) FROM jurnal;")});
    ASSERT_TRUE(reader.waitForFinished(10000));
    EXPECT_EQ(reader.readAllStandardOutput().trimmed(), "300");
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("JURNAL.db-shm"))))
        << "the reader removed the index";
    EXPECT_EQ(storedCount(), 300) << "a new connection could not read the log";
    EXPECT_EQ(held.jurnalFile()->count(), 300);
    FileManager::jurnal().close(held);
    ErrorManager::instance().takeMessages();
  }
  qputenv("HOME", home);
}
