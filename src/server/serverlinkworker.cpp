// The position's link to the club's server log on its worker thread.
#include "server/serverlinkworker.h"

#include <utility>

#include <QSocketNotifier>
#include <QTimer>

#include "core/messages.h"
#include "core/server/serversync.h"
#include "platform/displaytext.h"
#include "platform/serverlinkstate.h"

namespace jurnal {

namespace {
constexpr int linkValue(ServerLinkState::Link link) {
  return static_cast<int>(link);
}

QString conflictNotice(const SyncConflict& conflict) {
  const MessageCode code = conflict.removedMeanwhile ? MessageCode::ServerRemovedMeanwhile
                                                     : MessageCode::ServerChangedMeanwhile;
  return QString::fromStdString(
      messageWith(code, {fieldString(conflict.mine.radio).trimmed().toStdString(),
                         shortDateText(conflict.mine.date).toStdString()}));
}
}  // namespace

ServerLinkWorker::ServerLinkWorker(std::string dataFolder, std::string uri, std::string password)
    : m_folder(std::move(dataFolder)), m_uri(std::move(uri)), m_password(std::move(password)) {}

ServerLinkWorker::~ServerLinkWorker() = default;

void ServerLinkWorker::begin() {
  m_sync = std::make_unique<ServerSync>(m_folder, m_uri, m_password);
  m_retry = new QTimer(this);
  m_retry->setSingleShot(true);
  m_retry->setInterval(kRetryMs);
  connect(m_retry, &QTimer::timeout, this, &ServerLinkWorker::tryConnect);
  m_outboxWatch = new QTimer(this);
  m_outboxWatch->setInterval(kOutboxWatchMs);
  connect(m_outboxWatch, &QTimer::timeout, this, &ServerLinkWorker::watchOutbox);
  m_nextRound = new QTimer(this);
  m_nextRound->setSingleShot(true);
  connect(m_nextRound, &QTimer::timeout, this, [this] {
    if (m_sync->isConnected()) exchange();
  });
  report(linkValue(ServerLinkState::Link::Connecting));
  tryConnect();
  m_outboxWatch->start();
}

void ServerLinkWorker::tryConnect() {
  if (const Result r = m_sync->connect(); !r) {
    lost(r);
    return;
  }
  m_notifier =
      new QSocketNotifier(static_cast<qintptr>(m_sync->socket()), QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &ServerLinkWorker::socketReady);
  m_why.clear();
  m_toldRefusal.clear();
  exchange();
}

void ServerLinkWorker::exchange() {
  m_nextRound->stop();
  m_lastRound.start();
  SyncCounts counts;
  if (const Result r = m_sync->sendPending(counts); !r) {
    lost(r);
    return;
  }
  if (const Result r = m_sync->receive(counts); !r) {
    lost(r);
    return;
  }
  QStringList notices;
  for (const SyncConflict& conflict : m_sync->takeConflicts())
    notices.append(conflictNotice(conflict));
  if (!notices.isEmpty()) emit refused(notices);
  report(linkValue(ServerLinkState::Link::Online));
  // A notification that came while this round's queries ran was read with their answers and
  // waits in libpq, not on the socket, so the socket's notifier will not tell of it; a change
  // committed after the round's snapshot would stay away until something else happened. The
  // next round is timed, not called from here, so that rounds never nest however busy the log.
  bool notified = false;
  if (const Result r = m_sync->takeNotifications(notified); !r) {
    lost(r);
    return;
  }
  if (notified && !m_nextRound->isActive()) m_nextRound->start(kRoundGapMs);
}

void ServerLinkWorker::socketReady() {
  bool notified = false;
  if (const Result r = m_sync->takeNotifications(notified); !r) {
    lost(r);
    return;
  }
  if (notified) roundSoon();
}

void ServerLinkWorker::roundSoon() {
  const qint64 since = m_lastRound.isValid() ? m_lastRound.elapsed() : kRoundGapMs;
  if (since >= kRoundGapMs) {
    exchange();
  } else if (!m_nextRound->isActive()) {
    m_nextRound->start(static_cast<int>(kRoundGapMs - since));
  }
}

void ServerLinkWorker::watchOutbox() {
  if (m_sync->isConnected()) {
    if (m_sync->pendingCount() > 0) {
      roundSoon();
    } else {
      report(m_link);
    }
    return;
  }
  if (m_lastOfflineCount.isValid() && m_lastOfflineCount.elapsed() < kOfflineCountMs) return;
  m_lastOfflineCount.start();
  report(m_link, m_why);
}

bool ServerLinkWorker::refusesLink(MessageCode code) {
  switch (code) {
    case MessageCode::ServerUriInvalid:
    case MessageCode::ServerPasswordRefused:
    case MessageCode::ServerForeignDatabase:
    case MessageCode::ServerOtherVersion:
    case MessageCode::ServerNoLog:
    case MessageCode::LinkBothHold:
    case MessageCode::LinkOtherLog:
    case MessageCode::LinkSingleStation:
      return true;
    default:
      return false;
  }
}

void ServerLinkWorker::lost(const Result& why) {
  delete m_notifier;
  m_notifier = nullptr;
  m_sync->disconnect();
  const QString text = QString::fromStdString(why.text());
  if (!refusesLink(why.code())) {
    report(linkValue(ServerLinkState::Link::Lost), text);
  } else {
    report(linkValue(ServerLinkState::Link::Refused), text);
    if (text != m_toldRefusal) {
      m_toldRefusal = text;
      emit linkRefused(QString::fromUtf8(messageText(why.code()).title), text);
    }
  }
  m_retry->start();
}

void ServerLinkWorker::report(int link, const QString& why) {
  const qint64 unsent = m_sync->pendingCount();
  if (link == m_link && unsent == m_unsent && why == m_why) return;
  m_link = link;
  m_unsent = unsent;
  m_why = why;
  emit reported(link, unsent, why);
}

}  // namespace jurnal
