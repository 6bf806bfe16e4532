// The main routine: brings up the error manager, the file managers, the fuzzy matcher and the
// settings, runs the main frame until it closes, backs the log up when it changed, then saves
// the settings and takes everything down in reverse order.
#include <cstdio>
#include <cstring>
#include <string>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>

#include "core/files/datafolder.h"
#include "core/files/filemanager.h"
#include "core/files/logbackup.h"
#include "core/files/loglock.h"
#include "core/files/threadfiles.h"
#include "core/knowledge/countrybook.h"
#include "core/settings/globals.h"
#include "frame/frameprocedures.h"
#include "frame/mainframe.h"
#include "frame/pictures.h"
#include "platform/dialogunits.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/logfileshield.h"
#include "platform/runtime.h"
#include "platform/systemsettings.h"
#include "version.h"
#if JURNAL_HAVE_BROWSE
#include "browse/browseprocedures.h"
#endif
#if JURNAL_HAVE_ENTRY
#include "entry/entryprocedures.h"
#endif
#if JURNAL_HAVE_REPORTS
#include "reports/reportprocedures.h"
#endif
#if JURNAL_HAVE_EXCHANGE
#include "exchange/exchangeprocedures.h"
#endif
#if JURNAL_HAVE_STATION
#include "station/clusterservice.h"
#include "station/stationprocedures.h"
#include "station/stationservice.h"
#endif
#if JURNAL_HAVE_STATS
#include "stats/statsprocedures.h"
#endif
#if JURNAL_HAVE_AWARDS
#include "awards/awardsprocedures.h"
#endif
#if JURNAL_HAVE_CALLBOOK
#include "callbook/callbook.h"
#include "callbook/callbookprocedures.h"
#endif
#if JURNAL_HAVE_SERVER
#include "server/serverlinkservice.h"
#include "server/serverprocedures.h"
#endif

using namespace jurnal;

namespace {
void registerProcedures(ProcedureRegistry& registry) {
  registerFrameProcedures(registry);
#if JURNAL_HAVE_BROWSE
  registerBrowseProcedures(registry);
#endif
#if JURNAL_HAVE_ENTRY
  registerEntryProcedures(registry);
#endif
#if JURNAL_HAVE_REPORTS
  registerReportProcedures(registry);
#endif
#if JURNAL_HAVE_EXCHANGE
  registerExchangeProcedures(registry);
#endif
#if JURNAL_HAVE_STATION
  registerStationProcedures(registry);
#endif
#if JURNAL_HAVE_STATS
  registerStatsProcedures(registry);
#endif
#if JURNAL_HAVE_AWARDS
  registerAwardsProcedures(registry);
#endif
#if JURNAL_HAVE_CALLBOOK
  registerCallbookProcedures(registry);
#endif
#if JURNAL_HAVE_SERVER
  registerServerProcedures(registry);
#endif
}

constexpr const char* kUsage =
    "usage: jurnal [FOLDER]\n"
    "       jurnal --help | --version\n\n"
    "Starts the log book on the log in FOLDER (created when missing). Without FOLDER it uses the\n"
    "working directory, or ~/jurnal when started in the home folder, the root or the program's "
    "own\n"
    "folder (as from the desktop's menu).\n";

// What the command line asks for before any window: 0 go on, else the exit status + 1.
int earlyOptions(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("jurnal %s\n", JURNAL_VERSION);
      return 1;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 1;
    }
  }
  return 0;
}

// On a Wayland session the program is a native Wayland client (X11 through XWayland only when
// Qt's Wayland platform is not installed): there the keys are mapped by the program, while
// under XWayland the keyboard-layout switch would change only XWayland's copy of the layout.
void preferWayland() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "wayland;xcb");
}

// Moves into the data folder; false (with a message on stderr) when it cannot be used.
bool enterDataFolder(const QStringList& args) {
  if (args.size() > 2 || (args.size() == 2 && args[1].startsWith(QLatin1Char('-')))) {
    std::fputs(kUsage, stderr);
    return false;
  }
  const std::string given = args.size() == 2 ? args[1].toStdString() : std::string();
  const std::string folder =
      chooseDataFolder(given, QDir::currentPath().toStdString(), QDir::homePath().toStdString(),
                       QCoreApplication::applicationDirPath().toStdString());
  if (!QDir().mkpath(QString::fromStdString(folder)) ||
      !QDir::setCurrent(QString::fromStdString(folder))) {
    std::fprintf(stderr, "jurnal: cannot use the folder %s\n", folder.c_str());
    return false;
  }
  return true;
}

// A backup of the log when it changed in this run, into backup/ of the data folder; the
// oldest sets beyond [Backup] Keep go. Runs after the frame has closed, so closing is not
// held up by it.
void backupOnClosing(const std::string& ini) {
  const int keep = LogBackup::keepSetting(ini);
  if (keep <= 0 || !LogBackup::changedSinceLastBackup({})) return;
  const BackupResult r = LogBackup::write({});
  if (!r.ok()) {
    ErrorManager::instance().notice(MessageCode::BackupNotWritten,
                                    {QString::fromStdString(r.error.text())});
    return;
  }
  LogBackup::prune(LogBackup::defaultDestination({}), keep);
}
// The country file is read on a worker once the frame is up; its notices (a damaged file in the
// data folder, no file at all) are shown when the reading has ended, never waited for.
void startCountryBook(QApplication& app) {
  startLoadingCountryBook(QDir::currentPath().toStdString());
  auto* poll = new QTimer(&app);
  QObject::connect(poll, &QTimer::timeout, poll, [poll] {
    if (!countryBookReady()) return;
    poll->stop();
    poll->deleteLater();
    for (const Result& notice : countryBookNotices())
      ErrorManager::instance().notice(QString::fromUtf8(messageText(notice.code()).title),
                                      QString::fromStdString(notice.text()));
  });
  poll->start(50);
}
}  // namespace

int main(int argc, char* argv[]) {
  // 1. The platform's run-time start: --version and --help need no display; the data folder
  // is the one argument of the program's own.
  if (const int done = earlyOptions(argc, argv)) return done - 1;
  installLogFileTypes();
  // Qt's own dialogs everywhere: a desktop's chooser loaded into this process would guess file
  // types by its own rules and could open the log's files.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  preferWayland();
  QApplication app(argc, argv);
  // The desktop entry's name: Wayland matches the window to its menu entry and icon by it.
  QGuiApplication::setDesktopFileName(QStringLiteral(JURNAL_APP_ID));
  app.setWindowIcon(programWindowIcon());
  if (!enterDataFolder(QCoreApplication::arguments())) return 2;
  // Held for the run: a restore refuses to replace the log under a running program.
  LogLock lock;
  if (const Result locked = lock.lockShared({}); !locked)
    std::fprintf(stderr, "jurnal: %s\n", locked.text().c_str());
  app.setQuitOnLastWindowClosed(false);
  installFontSubstitutions();
  installDisplayLocale();
  installQtTranslations();

  // 2. Error manager.
  ErrorManager::instance().init();
  // 3. File managers of JURNAL, VIV, TXT, BONUS; nothing is opened here.
  for (FileId file : {FileId::Jurnal, FileId::Viv, FileId::Txt, FileId::Bonus})
    FileManager::of(file);
  // 4. Fuzzy matcher: case-insensitive on, whole words off.
  FuzzyMatcher::instance().init();
  FuzzyMatcher::instance().setCaseInsensitive(true);
  FuzzyMatcher::instance().setWholeWordsOnly(false);
  // 5. Settings file: the six preserved globals.
  const std::string ini = iniFilePath().toStdString();
  loadPreserved(ini);
  // 6. Window contents while dragging: off for the run if it was on.
  const auto drag = DragFullWindowsSetting::system();
  const bool dragWasOn = drag->isOn();
  if (dragWasOn) drag->set(false);

  // 7. The main frame, until it has closed with all its child windows.
  registerProcedures(Runtime::instance().registry());
  {
    MainFrame frame;
    QObject::connect(&frame, &MainFrame::closed, &app, &QApplication::quit);
    frame.start();
    startCountryBook(app);
#if JURNAL_HAVE_STATION
    // The transceiver and the digital-mode listener, each on a worker thread of its own.
    StationService::instance().start(iniFilePath());
    // The DX cluster's node, when its settings say to connect at start.
    ClusterService::instance().start(iniFilePath());
#endif
#if JURNAL_HAVE_CALLBOOK
    // The contact form's lookups of the other station's name, town and locator.
    Callbook callbook(iniFilePath());
    CallbookLookup::install(&callbook);
#endif
#if JURNAL_HAVE_SERVER
    // The club server's log, when [Storage] Server names one: this folder's log is then the
    // position's copy of it, kept in step on a worker thread.
    ServerLinkService::instance().start(iniFilePath(), QDir::currentPath());
#endif
    app.exec();
#if JURNAL_HAVE_SERVER
    ServerLinkService::instance().stop();
#endif
#if JURNAL_HAVE_CALLBOOK
    CallbookLookup::install(nullptr);
#endif
#if JURNAL_HAVE_STATION
    ClusterService::instance().stop();
    StationService::instance().stop();
#endif
  }
  backupOnClosing(ini);

  // 8. Preserved settings back into the settings file.
  savePreserved(ini);
  // 9. Dragging setting as it was.
  if (dragWasOn) drag->set(true);
  // 10. The INI manager's bookkeeping list.
  writeIniBookkeeping(ini);
  // 11. Fuzzy matcher.
  FuzzyMatcher::instance().release();
  // 12. File managers, in the order JURNAL, VIV, TXT, BONUS.
  FileManager::resetAll();
  // 13. Error manager; the program ends.
  ErrorManager::instance().release();
  return 0;
}
