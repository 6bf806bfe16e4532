// The callbook service's client.
#include "callbook/callbookclient.h"

#include <utility>

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace jurnal {
namespace {

constexpr const char* kProgram = "jurnal";

Result replyFailure(const CallbookReply& reply) {
  switch (reply.kind) {
    case CallbookReply::Kind::WrongLogin:
      return Result(MessageCode::CallbookWrongLogin);
    case CallbookReply::Kind::DtdRefused:
      return Result(MessageCode::CallbookDtdRefused);
    case CallbookReply::Kind::Malformed:
      return Result(MessageCode::CallbookBadAnswer, {reply.text.toStdString()});
    default:
      return Result(MessageCode::CallbookServiceError, {reply.text.toStdString()});
  }
}

}  // namespace

CallbookClient::CallbookClient(CallbookSettings settings, QString password, QObject* parent)
    : QObject(parent),
      m_settings(std::move(settings)),
      m_password(std::move(password)),
      m_network(new QNetworkAccessManager(this)) {
  qRegisterMetaType<CallbookEntry>();
  qRegisterMetaType<Result>();
}

CallbookClient::~CallbookClient() {
  if (m_reply) m_reply->abort();
}

void CallbookClient::lookup(const QString& baseCall) {
  if (baseCall.isEmpty() || m_queue.contains(baseCall)) return;
  m_queue.append(baseCall);
  pump();
}

void CallbookClient::dropWaiting() {
  if (m_queue.size() > 1 && busy()) {
    m_queue.erase(m_queue.begin() + 1, m_queue.end());
  } else if (!busy()) {
    m_queue.clear();
  }
}

void CallbookClient::checkLogin() {
  if (m_reply) return;  // a client asked to check is one made for it, idle
  m_session.clear();
  send(Step::CheckLogin, loginUrl());
}

bool CallbookClient::sessionValid() const {
  if (m_session.isEmpty()) return false;
  // QRZ.com's key lasts until the service says otherwise.
  return m_settings.service != CallbookService::HamQth || m_sessionAge.elapsed() < m_sessionMs;
}

QUrl CallbookClient::loginUrl() const {
  QUrl url(QString::fromStdString(callbookQueryUrl(m_settings)));
  QUrlQuery query;
  const QString user = QString::fromStdString(m_settings.user);
  if (m_settings.service == CallbookService::HamQth) {
    query.addQueryItem(QStringLiteral("u"), user);
    query.addQueryItem(QStringLiteral("p"), m_password);
  } else {
    query.addQueryItem(QStringLiteral("username"), user);
    query.addQueryItem(QStringLiteral("password"), m_password);
    query.addQueryItem(QStringLiteral("agent"), QString::fromLatin1(kProgram));
  }
  url.setQuery(query);
  return url;
}

QUrl CallbookClient::searchUrl(const QString& call) const {
  QUrl url(QString::fromStdString(callbookQueryUrl(m_settings)));
  QUrlQuery query;
  if (m_settings.service == CallbookService::HamQth) {
    query.addQueryItem(QStringLiteral("id"), m_session);
    query.addQueryItem(QStringLiteral("callsign"), call);
    query.addQueryItem(QStringLiteral("prg"), QString::fromLatin1(kProgram));
  } else {
    query.addQueryItem(QStringLiteral("s"), m_session);
    query.addQueryItem(QStringLiteral("callsign"), call);
  }
  url.setQuery(query);
  return url;
}

void CallbookClient::pump() {
  if (m_reply || m_queue.isEmpty()) return;
  if (sessionValid()) {
    send(Step::Search, searchUrl(m_queue.front()));
  } else {
    send(Step::Login, loginUrl());
  }
}

void CallbookClient::send(Step step, const QUrl& url) {
  QNetworkRequest request(url);
  request.setTransferTimeout(m_timeoutMs);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  m_step = step;
  m_tooLarge = false;
  m_reply = m_network->get(request);
  QNetworkReply* reply = m_reply;
  // Given up as soon as it is known to be too long: by its declared length or by what came.
  const auto watchSize = [this, reply](qint64 received) {
    const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (received > kMaxAnswerBytes || declared > kMaxAnswerBytes) {
      m_tooLarge = true;
      reply->abort();
    }
  };
  connect(reply, &QNetworkReply::metaDataChanged, this, [watchSize] { watchSize(0); });
  connect(reply, &QNetworkReply::downloadProgress, this,
          [watchSize](qint64 received, qint64) { watchSize(received); });
  connect(reply, &QNetworkReply::finished, this, &CallbookClient::replyFinished);
}

void CallbookClient::replyFinished() {
  QNetworkReply* reply = m_reply;
  if (!reply) return;
  reply->deleteLater();
  m_reply = nullptr;
  const Step step = std::exchange(m_step, Step::None);
  Result failure;
  if (m_tooLarge) {
    failure = Result(MessageCode::CallbookTooLarge, {std::to_string(kMaxAnswerBytes / 1024)});
  } else if (reply->error() == QNetworkReply::OperationCanceledError ||
             reply->error() == QNetworkReply::TimeoutError) {
    failure = Result(MessageCode::CallbookTimeout, {std::to_string(m_timeoutMs / 1000)});
  } else if (reply->error() != QNetworkReply::NoError) {
    failure = Result(MessageCode::CallbookNoNetwork, {reply->errorString().toStdString()});
  }
  if (!failure.ok()) {
    if (step == Step::CheckLogin) {
      emit loginChecked(failure);
    } else {
      failFront(failure);
    }
    return;
  }
  const CallbookReply answer = CallbookReply::parse(m_settings.service, reply->readAll());
  if (step == Step::Search) {
    searchAnswered(answer);
  } else {
    loginAnswered(answer, step == Step::CheckLogin);
  }
}

void CallbookClient::loginAnswered(const CallbookReply& reply, bool check) {
  if (reply.kind == CallbookReply::Kind::Session) {
    m_session = reply.session;
    m_sessionAge.start();
    if (check) emit loginChecked(Result());
    // A session just given is used for the waiting call, however short its life is taken to be.
    if (!m_reply && !m_queue.isEmpty()) send(Step::Search, searchUrl(m_queue.front()));
    return;
  }
  const Result why = replyFailure(reply);
  if (check) {
    emit loginChecked(why);
    pump();
    return;
  }
  if (reply.kind == CallbookReply::Kind::WrongLogin) {
    // Every call waiting would be refused the same way.
    const QStringList calls = std::exchange(m_queue, {});
    m_retried = false;
    for (const QString& call : calls) emit failed(call, why);
    return;
  }
  failFront(why);
}

void CallbookClient::searchAnswered(const CallbookReply& reply) {
  if (reply.kind == CallbookReply::Kind::Expired && !m_retried) {
    m_retried = true;
    m_session.clear();
    pump();
    return;
  }
  if (reply.kind == CallbookReply::Kind::Found) {
    m_retried = false;
    CallbookEntry entry = reply.entry;
    // Told under the call that was asked, whatever spelling the service answers with.
    entry.call = m_queue.takeFirst().toStdString();
    entry.fetched = QDateTime::currentSecsSinceEpoch();
    emit found(entry);
    pump();
    return;
  }
  if (reply.kind == CallbookReply::Kind::NotFound) {
    failFront(Result(MessageCode::CallbookNotFound, {m_queue.front().toStdString()}));
    return;
  }
  failFront(replyFailure(reply));
}

void CallbookClient::failFront(const Result& why) {
  if (m_queue.isEmpty()) return;
  const QString call = m_queue.takeFirst();
  m_retried = false;
  emit failed(call, why);
  pump();
}

}  // namespace jurnal
