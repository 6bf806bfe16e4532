// tqsl as a child process: arguments, its output, its exit.
#include "exchange/tqslprocess.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "core/settings/profile.h"

namespace jurnal {
namespace {

// tqsl's output kept: its last words matter, a runaway must not fill the memory.
constexpr qsizetype kOutputKept = qsizetype{64} * 1024;
// Lines of it the operator sees.
constexpr int kLinesShown = 8;
// Time a cancelled tqsl gets to end by itself before it is killed (ms).
constexpr int kTerminateGrace = 3000;

}  // namespace

TqslProcess::TqslProcess(QObject* parent) : QObject(parent) {}

TqslProcess::~TqslProcess() {
  if (m_process && m_process->state() != QProcess::NotRunning) {
    m_process->disconnect(this);
    m_process->kill();
    m_process->waitForFinished(kTerminateGrace);
  }
}

QString TqslProcess::programSetting(const QString& iniPath) {
  const QString set = QString::fromStdString(
      getProfileString(QFile::encodeName(iniPath).toStdString(), "LoTW", "Program"));
  return set.isEmpty() ? QStringLiteral("tqsl") : set;
}

QString TqslProcess::locate(const QString& program) {
  if (program.isEmpty()) return {};
  if (!program.contains(QLatin1Char('/'))) return QStandardPaths::findExecutable(program);
  const QFileInfo info(program);
  return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

QStringList TqslProcess::arguments(const QString& location, const QString& file) {
  return {QStringLiteral("-d"),
          QStringLiteral("-q"),
          QStringLiteral("-x"),
          QStringLiteral("-a"),
          QStringLiteral("compliant"),
          QStringLiteral("-l"),
          location,
          QStringLiteral("-u"),
          file};
}

bool TqslProcess::writeLog(const std::string& adif, QString& error) {
  m_folder = std::make_unique<QTemporaryDir>();
  if (!m_folder->isValid()) {
    error = m_folder->errorString();
    return false;
  }
  // LoTW lists an upload under the file's name.
  m_logPath = m_folder->filePath(
      QStringLiteral("lotw-%1.adi")
          .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
  QFile out(m_logPath);
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(adif.data(), static_cast<qint64>(adif.size())) !=
          static_cast<qint64>(adif.size()) ||
      !out.flush()) {
    error = out.errorString();
    return false;
  }
  out.close();
  return true;
}

void TqslProcess::start(const QString& program, const QString& location) {
  m_output.clear();
  m_outcome = Outcome{};
  m_cancelled = false;
  m_ended = false;
  m_program = program;
  delete m_process;
  m_process = new QProcess(this);
  m_process->setProcessEnvironment(m_environment);
  m_process->setProcessChannelMode(QProcess::MergedChannels);
  // A passphrase asked on the terminal gets an end of input, not a wait without end.
  m_process->setStandardInputFile(QProcess::nullDevice());
  connect(m_process, &QProcess::readyRead, this, &TqslProcess::keepOutput);
  connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    ended(code, status == QProcess::CrashExit);
  });
  connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart || m_ended) return;
    m_ended = true;
    m_outcome.kind = Outcome::Kind::NotStarted;
    m_outcome.message = m_process->errorString();
    emit finished();
  });
  m_process->start(program, arguments(location, m_logPath));
}

void TqslProcess::cancel() {
  if (!running()) return;
  m_cancelled = true;
  m_process->terminate();
  QTimer::singleShot(kTerminateGrace, m_process, [process = m_process] {
    if (process->state() != QProcess::NotRunning) process->kill();
  });
}

bool TqslProcess::running() const {
  return m_process && m_process->state() != QProcess::NotRunning;
}

bool TqslProcess::waitForFinished() {
  if (!m_process || m_ended) return false;
  m_process->waitForFinished(-1);
  return true;
}

void TqslProcess::keepOutput() {
  m_output += m_process->readAll();
  if (m_output.size() > kOutputKept) m_output.remove(0, m_output.size() - kOutputKept);
}

void TqslProcess::ended(int exitCode, bool crashed) {
  if (m_ended) return;
  m_ended = true;
  keepOutput();
  m_outcome.exitCode = exitCode;
  m_outcome.kind = m_cancelled ? Outcome::Kind::Cancelled
                   : crashed   ? Outcome::Kind::Crashed
                               : Outcome::Kind::Exited;
  m_outcome.message = lastLines();
  emit finished();
}

QString TqslProcess::lastLines() const {
  QStringList lines;
  for (const QString& line : QString::fromUtf8(m_output).split(QLatin1Char('\n'))) {
    const QString text = line.trimmed();
    if (!text.isEmpty()) lines << text;
  }
  if (lines.size() > kLinesShown) lines = lines.mid(lines.size() - kLinesShown);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace jurnal
