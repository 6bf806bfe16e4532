// TrustedQSL's tqsl run in batch mode on a file of contacts: it signs them with the callsign
// certificate of the station location named and uploads them to LoTW, then exits with a code
// that says what happened (0 success; 1 to 11 as its documentation lists them). Runs as a
// child process without blocking the caller's thread: finished() follows when it ends, or the
// headless tool waits for it. Its words (it writes them to stderr) are kept for the message
// the operator sees. The file lives in a private temporary folder that goes with this object.
//   TqslProcess tqsl;
//   QString error;
//   if (!tqsl.writeLog(batch.adif(), error)) ...;
//   tqsl.start(TqslProcess::locate(program), location);   // then finished(), outcome()
#pragma once

#include <memory>
#include <string>

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;
class QTemporaryDir;

namespace jurnal {

class TqslProcess final : public QObject {
  Q_OBJECT

 public:
  struct Outcome {
    enum class Kind { Exited, NotStarted, Crashed, Cancelled };
    Kind kind = Kind::NotStarted;
    int exitCode = -1;  // Exited: tqsl's exit code
    QString message;    // tqsl's last lines, or why it did not start
  };

  explicit TqslProcess(QObject* parent = nullptr);
  ~TqslProcess() override;
  TqslProcess(const TqslProcess&) = delete;
  TqslProcess& operator=(const TqslProcess&) = delete;

  // The program to run: [LoTW] Program of the settings file when set, else "tqsl".
  static QString programSetting(const QString& iniPath);
  // The program's full path: a name is looked up on PATH; "" when it is not there or cannot
  // be run.
  static QString locate(const QString& program);
  // Batch mode: no date dialog, contacts already uploaded or out of range skipped, the
  // location given, upload, exit when done.
  static QStringList arguments(const QString& location, const QString& file);

  // Writes the contacts' ADI text into the private folder; false with `error` set.
  bool writeLog(const std::string& adif, QString& error);
  const QString& logPath() const { return m_logPath; }

  // The environment tqsl runs in (the caller's unless set).
  void setEnvironment(const QProcessEnvironment& environment) { m_environment = environment; }
  void start(const QString& program, const QString& location);
  // Stops tqsl; the outcome is Cancelled.
  void cancel();
  bool running() const;
  // Waits until tqsl ends (the headless tool); false when it was not running.
  bool waitForFinished();
  const Outcome& outcome() const { return m_outcome; }

 signals:
  void finished();

 private:
  void ended(int exitCode, bool crashed);
  void keepOutput();
  QString lastLines() const;

  std::unique_ptr<QTemporaryDir> m_folder;
  QString m_logPath;
  QString m_program;
  QProcess* m_process = nullptr;
  QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
  QByteArray m_output;
  Outcome m_outcome;
  bool m_cancelled = false;
  bool m_ended = false;
};

}  // namespace jurnal
