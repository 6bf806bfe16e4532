// The link to a callbook service (HamQTH or QRZ.com) over HTTP(S), on the thread that owns it
// and never waiting for the network: calls are asked one at a time in the order given. It
// logs in when it has no session (HamQTH's lasts an hour; QRZ.com's key until the service says
// it has timed out), and when the service says the session has expired it logs in again once
// and asks again. Every answer is bounded in time and in size.
#pragma once

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "callbook/callbookreply.h"
#include "core/result.h"
#include "core/settings/callbooksettings.h"

class QNetworkAccessManager;

namespace jurnal {

class CallbookClient final : public QObject {
  Q_OBJECT
 public:
  // The largest answer read; a longer one is given up as it arrives (a callsign's answer is a
  // few KB).
  static constexpr qint64 kMaxAnswerBytes = qint64{256} * 1024;
  static constexpr int kDefaultTimeoutMs = 15'000;
  // HamQTH's session id is valid for an hour; a new one is taken a minute before.
  static constexpr qint64 kHamQthSessionMs = 59LL * 60 * 1000;

  CallbookClient(CallbookSettings settings, QString password, QObject* parent = nullptr);
  ~CallbookClient() override;

  // Asks for `baseCall` (upper case, as callbookBaseCall makes it) after those already asked.
  void lookup(const QString& baseCall);
  // Forgets the calls asked but not yet sent (the one on its way still answers).
  void dropWaiting();
  // Logs in afresh and says how it went (loginChecked).
  void checkLogin();
  bool busy() const { return m_reply != nullptr; }
  void setTimeoutMs(int ms) { m_timeoutMs = ms; }
  // The time the session is taken to live for (tests shorten it), in milliseconds.
  void setSessionMs(qint64 ms) { m_sessionMs = ms; }

 signals:
  void found(const jurnal::CallbookEntry& entry);
  // `baseCall` could not be looked up; `why` says why.
  void failed(const QString& baseCall, const jurnal::Result& why);
  void loginChecked(const jurnal::Result& outcome);

 private:
  enum class Step { None, Login, CheckLogin, Search };

  void pump();
  void send(Step step, const QUrl& url);
  void replyFinished();
  void loginAnswered(const CallbookReply& reply, bool check);
  void searchAnswered(const CallbookReply& reply);
  // The front call failed: tells, then goes on with the next.
  void failFront(const Result& why);
  bool sessionValid() const;
  QUrl loginUrl() const;
  QUrl searchUrl(const QString& call) const;

  CallbookSettings m_settings;
  QString m_password;
  QNetworkAccessManager* m_network = nullptr;
  QPointer<QNetworkReply> m_reply;
  Step m_step = Step::None;
  bool m_tooLarge = false;
  QStringList m_queue;     // the front one is on its way (or its login is)
  bool m_retried = false;  // the front call has logged in again once already
  QString m_session;
  QElapsedTimer m_sessionAge;
  int m_timeoutMs = kDefaultTimeoutMs;
  qint64 m_sessionMs = kHamQthSessionMs;
};

}  // namespace jurnal

Q_DECLARE_METATYPE(jurnal::CallbookEntry)
Q_DECLARE_METATYPE(jurnal::Result)
