// The LoTW upload procedure: station location, collection, tqsl, marks.
#include "exchange/lotwupload.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/adif/adifwriter.h"
#include "core/files/filemanager.h"
#include "core/files/threadfiles.h"
#include "core/settings/profile.h"
#include "core/systemfailure.h"
#include "exchange/exchangerun.h"
#include "exchange/lotwuploadrun.h"
#include "exchange/tqslprocess.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/progresswindow.h"
#include "version.h"

namespace jurnal {
namespace {

QString text(MessageCode code, std::initializer_list<std::string_view> values = {}) {
  return QString::fromStdString(messageWith(code, values));
}

QString resultText(const Result& r) {
  return QString::fromStdString(systemMessage(r));
}

// The station location asked before anything is sent: what it is, its name, «Отправить».
QDialog* newLocationDialog(const QString& current, QLineEdit*& entry) {
  auto* dialog = new QDialog;
  dialog->setObjectName(QStringLiteral("LOTWUPLOAD"));
  dialog->setWindowTitle(QStringLiteral("Отправить в LoTW"));
  auto* layout = new QVBoxLayout(dialog);
  auto* prompt = new QLabel(QStringLiteral("&Место станции в TrustedQSL (Station Location):"));
  layout->addWidget(prompt);
  entry = new QLineEdit(current);
  entry->setObjectName(QStringLiteral("LOTW:LOCATION"));
  entry->setMaxLength(200);
  prompt->setBuddy(entry);
  layout->addWidget(entry);
  auto* about = new QLabel(QStringLiteral(
      "Имя места станции, заведённого в TrustedQSL: по нему выбираются сертификат позывного и "
      "QTH, которыми подписываются связи.  Отправляются связи, ещё не отмеченные как "
      "отправленные в LoTW; после успешной отправки они отмечаются.  Имя запоминается в "
      "настройках ([LoTW] Location)."));
  about->setWordWrap(true);
  layout->addWidget(about);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Отправить"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBUTTON"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CANCELBUTTON"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog->setMinimumWidth(420);
  entry->setFocus();
  return dialog;
}

}  // namespace

LotwUpload::LotwUpload(ContextPtr context)
    : ExchangeProcedure(name::LotwUpload, std::move(context)) {}

LotwUpload::~LotwUpload() {
  delete m_dialog;
}

void LotwUpload::finishRun() {
  // Ending the procedure while tqsl runs stops it; nothing is marked then.
  if (m_tqsl) {
    m_tqsl->disconnect(this);
    m_tqsl->cancel();
  }
  m_tqsl.reset();
  m_run.reset();
}

bool LotwUpload::queryClose() {
  if (m_tqsl && m_tqsl->running()) {
    m_tqsl->cancel();  // tqslEnded reports the cancel and ends the procedure
    return false;
  }
  return ExchangeProcedure::queryClose();
}

void LotwUpload::windowOpened() {
  hideProgress();
  const QString wanted = TqslProcess::programSetting(iniFilePath());
  m_program = TqslProcess::locate(wanted);
  if (m_program.isEmpty()) {
    ErrorManager::instance().notice(MessageCode::LotwTqslMissing, {wanted});
    finish(Response::Cancelled);
    return;
  }
  const QString current =
      QString::fromStdString(getProfileString(iniFilePath().toStdString(), "LoTW", "Location"));
  m_dialog = newLocationDialog(current, m_location);
  connect(m_dialog, &QDialog::accepted, this, &LotwUpload::locationChosen);
  connect(m_dialog, &QDialog::rejected, this, [this] {
    if (isRunning()) finish(Response::Cancelled);
  });
  m_dialog->setWindowModality(Qt::ApplicationModal);
  m_dialog->open();
}

void LotwUpload::locationChosen() {
  if (!isRunning()) return;
  const QString location = m_location->text().trimmed();
  if (location.isEmpty()) {
    ErrorManager::instance().notice(MessageCode::LotwNoLocation);
    m_dialog->open();
    return;
  }
  writeProfileString(iniFilePath().toStdString(), "LoTW", "Location", location.toStdString());
  JurnalFile* file = context().files().jurnalFile();
  if (!file) {
    finish(Response::Cancelled);
    return;
  }
  m_run = std::make_unique<LotwUploadRun>(*file, JURNAL_VERSION);
  if (Result opened = m_run->open(); !opened) {
    ErrorManager::instance().notice(MessageCode::LotwNotCollected, {resultText(opened)});
    m_run.reset();
    finish(Response::Cancelled);
    return;
  }
  startRun([this](ProcessManager& manager) { attachRun(manager, *m_run); });
}

void LotwUpload::runEnded(ProcessManager::Outcome outcome) {
  if (!isRunning() || !m_run) return;
  if (m_run->marking()) {
    marksEnded();
    return;
  }
  const LotwBatch& batch = m_run->batch();
  ErrorManager& errors = ErrorManager::instance();
  if (!batch.failure().ok()) {
    hideProgress();
    errors.notice(MessageCode::LotwNotCollected, {resultText(batch.failure())});
    finish(Response::Cancelled);
    return;
  }
  if (outcome == ProcessManager::Outcome::Cancelled || outcome == ProcessManager::Outcome::Failed) {
    finish(Response::Cancelled);
    return;
  }
  if (batch.count() == 0) {
    hideProgress();
    if (batch.skipped() > 0)
      errors.notice(MessageCode::LotwNothingSignable, {QString::number(batch.skipped())});
    else
      errors.notice(MessageCode::LotwNothingToSend);
    finish(Response::Completed);
    return;
  }
  startTqsl();
}

void LotwUpload::startTqsl() {
  const LotwBatch& batch = m_run->batch();
  m_tqsl = std::make_unique<TqslProcess>();
  QString error;
  if (!m_tqsl->writeLog(batch.adif(), error)) {
    hideProgress();
    ErrorManager::instance().notice(MessageCode::LotwNotWritten, {m_tqsl->logPath(), error});
    finish(Response::Cancelled);
    return;
  }
  if (ProgressWindow* window = progressWindow()) {
    // tqsl tells no progress: the thermometer only shows that it works.
    window->setUserString(text(MessageCode::LotwRunning, {std::to_string(batch.count())}));
    window->resetProgress();
    window->thermometer()->setRange(0, 0);
    connect(window, &ProgressWindow::cancelRequested, m_tqsl.get(), &TqslProcess::cancel);
    window->show();
  }
  connect(m_tqsl.get(), &TqslProcess::finished, this, &LotwUpload::tqslEnded);
  m_tqsl->start(m_program, m_location->text().trimmed());
}

void LotwUpload::tqslEnded() {
  if (!isRunning() || !m_tqsl || !m_run) return;
  hideProgress();
  const TqslProcess::Outcome end = m_tqsl->outcome();
  ErrorManager& errors = ErrorManager::instance();
  using Kind = TqslProcess::Outcome::Kind;
  if (end.kind == Kind::Cancelled) {
    errors.notice(MessageCode::LotwCancelled);
  } else if (end.kind == Kind::NotStarted) {
    errors.notice(MessageCode::LotwNotStarted, {m_program, end.message});
  } else if (end.kind == Kind::Crashed || end.exitCode != 0) {
    const QString meaning = text(end.kind == Kind::Crashed ? MessageCode::LotwExitCrashed
                                                           : tqslExitMessage(end.exitCode));
    const QString code =
        end.kind == Kind::Crashed ? QStringLiteral("—") : QString::number(end.exitCode);
    errors.notice(MessageCode::LotwFailed, {meaning, code, end.message});
  } else {
    // tqsl uploaded them: the marks follow slice by slice under the progress window.
    m_run->startMarking(adifTimestampNow().substr(0, 8));
    if (ProgressWindow* window = progressWindow()) {
      // A few seconds at most, and stopping half way would leave uploaded contacts unmarked.
      window->setUserString(QStringLiteral("Связи отмечаются как отправленные в LoTW"));
      window->thermometer()->setRange(0, 100);
      window->cancelButton()->setEnabled(false);
    }
    startRun([this](ProcessManager& manager) { attachRun(manager, *m_run); });
    return;
  }
  finish(Response::Cancelled);
}

void LotwUpload::marksEnded() {
  hideProgress();
  const LotwBatch& batch = m_run->batch();
  const LotwMarks& marks = batch.marks();
  ErrorManager& errors = ErrorManager::instance();
  // A cancel or a failure keeps the slices marked before: those contacts were uploaded.
  if (!batch.markFailure().ok()) {
    errors.notice(MessageCode::LotwNotMarked, {resultText(batch.markFailure())});
    finish(Response::Cancelled);
    return;
  }
  const std::string& day = m_run->markDate();
  QString summary = text(MessageCode::LotwUploaded,
                         {std::to_string(marks.marked),
                          day.substr(6, 2) + "." + day.substr(4, 2) + "." + day.substr(0, 4)});
  if (marks.changed + marks.gone > 0)
    summary += QStringLiteral("\n") +
               text(MessageCode::LotwChangedNote, {std::to_string(marks.changed + marks.gone)});
  if (batch.skipped() > 0)
    summary += QStringLiteral("\n") +
               text(MessageCode::LotwSkippedNote, {std::to_string(batch.skipped())});
  errors.notice(messageText(MessageCode::LotwUploaded).title, summary);
  finish(Response::Completed);
}

}  // namespace jurnal
