// A server store's connection, its opening as a thread's file, and its data version.
#include "core/server/serverdriver.h"

#include <memory>
#include <utility>

#include "core/server/pgconnection.h"
#include "core/server/serverfeed.h"
#include "core/server/serverlog.h"

namespace jurnal {

ServerDriver::ServerDriver(PgConnection& db) : m_db(db) {}

ServerDriver::ServerDriver(std::string uri, std::string password)
    : m_own(std::make_unique<PgConnection>()),
      m_db(*m_own),
      m_uri(std::move(uri)),
      m_password(std::move(password)) {}

ServerDriver::~ServerDriver() = default;

OpenOutcome ServerDriver::open(OpenMode /*mode*/) {
  if (m_db.isOpen()) return OpenOutcome::Ok;
  m_error = openServerLog(m_db, m_uri, m_password);
  if (m_error) return OpenOutcome::Ok;
  m_db.close();
  return OpenOutcome::OtherError;
}

Result ServerDriver::create() {
  m_error = Result(MessageCode::ServerNoLog);
  return m_error;
}

void ServerDriver::close() {
  closing();
  m_listening = false;
  if (m_own) m_db.close();
}

bool ServerDriver::isOpen() const {
  return m_db.isOpen();
}

std::int64_t ServerDriver::heardVersion(const char* channel, Result& failure) {
  if (!isOpen()) return m_version;
  ServerFeed feed(m_db);
  if (!m_listening) {
    // From here on every write's notification tells; what came before is read anew anyway.
    m_listening = feed.listen(channel).ok();
    return ++m_version;
  }
  bool notified = false;
  if (Result r = feed.takeNotifications(notified, channel); !r) {
    failure = std::move(r);
    ++m_version;  // the windows read again and are told
  } else if (notified) {
    ++m_version;
  }
  return m_version;
}

}  // namespace jurnal
