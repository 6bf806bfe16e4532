// jurnal-cli lotw-upload: the contacts of the log in the working directory not yet sent to LoTW
// signed and uploaded by TrustedQSL's tqsl in batch mode with the station location of
// [LoTW] Location (config.ini), as «Подтверждения» → «Отправить в LoTW...» does. Exit 0 when tqsl
// succeeded (the contacts are then marked LOTW_QSL_SENT=Y with today's date, UTC) or when
// there was nothing to upload; 1 for any other end (tqsl's code, what it means and its own
// words on stderr), and then nothing is marked. [LoTW] Program names another tqsl.
#include <string>

#include <QFile>

#include "cli/cliapplication.h"
#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "cli/progressline.h"
#include "core/adif/adifwriter.h"
#include "core/confirm/lotwbatch.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/settings/profile.h"
#include "core/systemfailure.h"
#include "exchange/tqslprocess.h"
#include "version.h"

namespace jurnal::cli {
namespace {

constexpr const char* kCommand = "lotw-upload";

// The English words for what an exit code of tqsl means.
CliText exitText(int exitCode) {
  constexpr CliText kByCode[] = {CliText::LotwExit1,  CliText::LotwExit2, CliText::LotwExit3,
                                 CliText::LotwExit4,  CliText::LotwExit5, CliText::LotwExit6,
                                 CliText::LotwExit7,  CliText::LotwExit8, CliText::LotwExit9,
                                 CliText::LotwExit10, CliText::LotwExit11};
  return exitCode >= 1 && exitCode <= 11 ? kByCode[exitCode - 1] : CliText::LotwExitOther;
}

void printTqslWords(const QString& words) {
  if (!words.isEmpty())
    std::fprintf(stderr, "%s\n", words.toLocal8Bit().constData());  // tqsl's own lines
}

// tqsl's run over the batch; true when it succeeded and the contacts were marked.
bool upload(LotwBatch& batch, const QString& program, const std::string& location) {
  TqslProcess tqsl;
  QString error;
  if (!tqsl.writeLog(batch.adif(), error)) {
    printCliError(kCommand, cliText(CliText::LotwNotWritten, {error.toStdString()}));
    return false;
  }
  tqsl.start(program, QString::fromStdString(location));
  tqsl.waitForFinished();
  const TqslProcess::Outcome& end = tqsl.outcome();
  using Kind = TqslProcess::Outcome::Kind;
  if (end.kind == Kind::NotStarted) {
    printCliError(kCommand, cliText(CliText::LotwNotStarted,
                                    {program.toStdString(), end.message.toStdString()}));
    return false;
  }
  if (end.kind != Kind::Exited || end.exitCode != 0) {
    const bool crashed = end.kind != Kind::Exited;
    printCliError(kCommand,
                  cliText(CliText::LotwFailed,
                          {crashed ? std::string("-") : std::to_string(end.exitCode),
                           cliText(crashed ? CliText::LotwExitCrashed : exitText(end.exitCode))}));
    printTqslWords(end.message);
    return false;
  }
  LotwMarks marks;
  if (Result s = batch.markSent(adifTimestampNow().substr(0, 8), marks); !s) {
    printCliError(kCommand, cliText(CliText::LotwNotMarked, {systemMessage(s)}));
    return false;
  }
  printCliText(CliText::LotwUploaded, {std::to_string(marks.marked)});
  if (marks.changed + marks.gone > 0)
    printCliText(CliText::LotwChanged, {std::to_string(marks.changed + marks.gone)});
  return true;
}

}  // namespace

int runLotwUpload(const std::vector<std::string>& args) {
  if (!args.empty()) return kExitUsage;
  const CliApplication app(CliApplication::Kind::Core);
  const std::string folder = FileManager::folder();
  const std::string ini = folder.empty() ? "config.ini" : folder + "/config.ini";
  const QString wanted = TqslProcess::programSetting(QFile::decodeName(ini.c_str()));
  const QString program = TqslProcess::locate(wanted);
  if (program.isEmpty()) {
    printCliError(kCommand, cliText(CliText::LotwTqslMissing, {wanted.toStdString()}));
    return kExitFailed;
  }
  const std::string location = getProfileString(ini, "LoTW", "Location");
  if (location.empty()) {
    printCliError(kCommand, cliText(CliText::LotwNoLocation, {ini}));
    return kExitFailed;
  }
  ThreadFiles files;
  if (!FileManager::jurnal().open(files)) return kExitFailed;  // the report went to stderr
  LotwBatch batch(*files.jurnalFile(), JURNAL_VERSION);
  int status = kExitOk;
  Result collected = batch.start();
  if (collected) {
    ProgressLine progress(kCommand);
    constexpr int kSlice = 2000;
    while (batch.step(kSlice)) progress.showPart(batch.position(), batch.size());
    progress.finish();
    collected = batch.failure();
  }
  if (!collected) {
    printCliError(kCommand, cliText(CliText::LotwNotCollected, {systemMessage(collected)}));
    status = kExitFailed;
  } else if (batch.count() == 0) {
    if (batch.skipped() > 0)
      printCliText(CliText::LotwNothingSignable, {std::to_string(batch.skipped())});
    else
      printCliText(CliText::LotwNothingToSend, {});
  } else {
    if (!upload(batch, program, location)) status = kExitFailed;
    if (batch.skipped() > 0) printCliText(CliText::LotwSkipped, {std::to_string(batch.skipped())});
  }
  FileManager::jurnal().close(files);
  return status;
}

}  // namespace jurnal::cli
