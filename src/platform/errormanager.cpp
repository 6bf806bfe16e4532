// Message boxes for notices, questions and fatal errors; application-modal, so nothing else
// can be clicked while one is up.
#include "platform/errormanager.h"

#include <cstdlib>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace jurnal {

// Built on first use; the private constructor makes this the only instance.
ErrorManager& ErrorManager::instance() {
  static ErrorManager manager;
  return manager;
}

void ErrorManager::init() {
  // From here on, core reports arrive in report(). release() undoes this by setting a null sink.
  setErrorSink(this);
}

void ErrorManager::release() {
  setErrorSink(nullptr);
}

void ErrorManager::setProcedureName(const QString& name) {
  // Each call should be paired with one restoreProcedureName() when the procedure ends.
  m_names.push_back(name);
}

void ErrorManager::restoreProcedureName() {
  // An extra restore on an empty stack is ignored, and the name simply stays empty.
  if (!m_names.isEmpty()) m_names.pop_back();
}

QString ErrorManager::procedureName() const {
  // The most recently pushed name, or an empty string when no procedure has named itself.
  return m_names.isEmpty() ? QString() : m_names.back();
}

namespace {

// Replaces %1 to %9 in one left-to-right pass; inserted text is never scanned again. For example,
// "%1 of %2" with args {"a%2"} gives "a%2 of %2": the second %2 has no argument and is copied
// literally. Only one digit is read, so %10 is %1 followed by 0.
QString filled(const char* utf8, const QStringList& args) {
  const QString pattern = QString::fromUtf8(utf8);
  QString out;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'9') {
      const qsizetype index = pattern[i + 1].unicode() - u'1';
      if (index < args.size()) {
        out += args[index];
        // Skips the digit that has just been consumed with the '%'.
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

void ErrorManager::notice(MessageCode code, const QStringList& args) {
  const MessageText m = messageText(code);
  notice(QString::fromUtf8(m.title), filled(m.text, args));
}

void ErrorManager::notice(ErrorCode code) {
  const ErrorReport r = makeErrorReport(code);
  notice(QString::fromStdString(r.title), QString::fromStdString(r.text));
}

bool ErrorManager::ask(ErrorCode code) {
  const ErrorReport r = makeErrorReport(code);
  return question(QString::fromStdString(r.title), QString::fromStdString(r.text));
}

void ErrorManager::report(const ErrorReport& r) {
  const QString title = QString::fromStdString(r.title);
  const QString text = QString::fromStdString(r.text);
  // The answer to a question-level report is discarded, so the core learns nothing back from it.
  switch (r.level) {
    case ErrorLevel::Notice:
      notice(title, text);
      break;
    case ErrorLevel::Question:
      question(title, text);
      break;
    case ErrorLevel::Fatal:
      fatal(title, text);
      break;
  }
}

namespace {

// The boxes' buttons keep the names the messages are written with ("Press OK to end this
// application"), whatever language Qt's own texts are in.
void keepButtonNames(QMessageBox& box) {
  const struct {
    QMessageBox::StandardButton button;
    const char* name;
  } names[] = {{QMessageBox::Ok, "OK"},
               {QMessageBox::Yes, "Yes"},
               {QMessageBox::No, "No"},
               {QMessageBox::Cancel, "Cancel"}};
  // Buttons that are not in the box come back null from button() and are skipped.
  for (const auto& n : names)
    if (QAbstractButton* b = box.button(n.button)) b->setText(QString::fromLatin1(n.name));
}

}  // namespace

void ErrorManager::notice(const QString& title, const QString& text) {
  // In capture mode the message is only recorded for takeMessages(), and no box is shown.
  if (m_capture) {
    m_messages.push_back({ErrorLevel::Notice, title, text});
    return;
  }
  // The parent is whatever window is active at that moment, which may be none.
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  keepButtonNames(box);
  box.exec();
}

bool ErrorManager::question(const QString& title, const QString& text) {
  if (m_capture) {
    m_messages.push_back({ErrorLevel::Question, title, text});
    // A scripted No or Cancel both count as false. When the script is used up, the answer is Yes.
    return nextScriptedAnswer(Answer::Yes) == Answer::Yes;
  }
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  keepButtonNames(box);
  box.setDefaultButton(QMessageBox::Yes);
  // Enter chooses Yes and Esc chooses No.
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

Answer ErrorManager::questionYesNoCancel(const QString& title, const QString& text,
                                         Answer defaultAnswer) {
  if (m_capture) {
    m_messages.push_back({ErrorLevel::Question, title, text});
    return nextScriptedAnswer(defaultAnswer);
  }
  QMessageBox box(QMessageBox::Question, title, text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  keepButtonNames(box);
  box.setDefaultButton(defaultAnswer == Answer::Yes  ? QMessageBox::Yes
                       : defaultAnswer == Answer::No ? QMessageBox::No
                                                     : QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  // Any result other than Yes or No counts as Cancel.
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

Answer ErrorManager::questionYesNo(MessageCode code, const QStringList& args,
                                   Answer defaultAnswer) {
  const MessageText m = messageText(code);
  const QString title = QString::fromUtf8(m.title);
  const QString text = filled(m.text, args);
  if (m_capture) {
    m_messages.push_back({ErrorLevel::Question, title, text});
    // A scripted Cancel, or a Cancel default, is reduced to No, because this question offers only
    // two answers.
    return nextScriptedAnswer(defaultAnswer) == Answer::Yes ? Answer::Yes : Answer::No;
  }
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  keepButtonNames(box);
  box.setDefaultButton(defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void ErrorManager::fatal(const QString& title, const QString& text) {
  // Recording and returning here lets tests continue past a fatal error that would otherwise end
  // the run.
  if (m_capture) {
    m_messages.push_back({ErrorLevel::Fatal, title, text});
    return;
  }
  {
    QMessageBox box(QMessageBox::Critical, title,
                    text + QStringLiteral("  Press OK to end this application"), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    keepButtonNames(box);
    box.exec();
  }
  {
    // The second box repeats the text under the title "Halt", without the appended sentence.
    QMessageBox halt(QMessageBox::Critical, QStringLiteral("Halt"), text, QMessageBox::Ok,
                     QApplication::activeWindow());
    halt.setWindowModality(Qt::ApplicationModal);
    keepButtonNames(halt);
    halt.exec();
  }
  // Ends at once: no settings are saved, no window is asked to close.
  std::_Exit(EXIT_FAILURE);
}

void ErrorManager::setCaptureMode(bool on) {
  // Switching the mode either way clears recorded messages and scripted answers. Any script must
  // therefore be set after this call.
  m_capture = on;
  m_messages.clear();
  m_answers.clear();
}

void ErrorManager::scriptAnswers(const QList<Answer>& answers) {
  // Replaces whatever answers are still left from an earlier script.
  m_answers = answers;
}

QList<ErrorManager::Message> ErrorManager::takeMessages() {
  QList<Message> out;
  // The swap hands over the messages and leaves the record empty for the next batch.
  out.swap(m_messages);
  return out;
}

Answer ErrorManager::nextScriptedAnswer(Answer fallback) {
  // Answers are used first in, first out, one per question asked.
  if (m_answers.isEmpty()) return fallback;
  return m_answers.takeFirst();
}

}  // namespace jurnal
