// One connection to the log's server over libpq, owned: closed when it goes. The address is a
// libpq connection URI (postgresql://op1@clubpc:5432/clublog) or key=value string; a password
// comes from ~/.pgpass through libpq itself, or from the caller (the secret store's), never from
// the settings file. Every statement binds its values as parameters (never spliced into the SQL
// text), and COPY streams rows in and out in its text format. Failures come back as Result codes
// whose words live in core/messages: an address that is none, a server that does not answer, a
// password refused, or the server's own message.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "core/server/pgresult.h"

struct pg_conn;

namespace jurnal {

class PgConnection {
 public:
  // Seconds a connection may take when the address names no connect_timeout of its own.
  static constexpr int kConnectTimeoutSeconds = 5;
  // How the server lists this program's connections (pg_stat_activity) unless the URI says.
  static constexpr const char* kApplicationName = "jurnal";

  // Appends rows (each ending in '\n', COPY's text format) to `out`; sets `done` when there are
  // no more. A failure ends the COPY and rolls its rows back.
  using CopyProducer = std::function<Result(std::string& out, bool& done)>;
  // Receives one row of COPY's text format, without its '\n'. A failure ends the reading.
  using CopyConsumer = std::function<Result(std::string_view row)>;

  PgConnection() = default;
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Connects (closing a connection held before). Blocks at most the connect timeout.
  Result connect(const std::string& uri, const std::string& password = {});
  void close();
  bool isOpen() const;

  // Runs one statement with its parameters bound as text (none: an empty list).
  PgResult exec(std::string_view sql, const std::vector<std::string>& params = {});
  // The same, for a statement whose rows are not wanted: ok, or the failure.
  Result run(std::string_view sql, const std::vector<std::string>& params = {});
  // The same, for a statement that answers one number: it goes to `out` (0 when the answer
  // holds none).
  Result queryInteger(std::string_view sql, std::int64_t& out);
  // COPY ... FROM STDIN fed by `produce`.
  Result copyIn(std::string_view sql, const CopyProducer& produce);
  // COPY ... TO STDOUT, each row handed to `consume`.
  Result copyOut(std::string_view sql, const CopyConsumer& consume);

  // The Result of a failed answer: a refused password, a lost link, or the server's message.
  Result failureOf(const PgResult& result) const;

  pg_conn* handle() const { return m_conn; }

 private:
  Result connectFailure() const;
  Result linkFailure() const;
  // Collects what the server says after a COPY ended; the first failure wins over `status`.
  Result finishCopy(Result status);

  pg_conn* m_conn = nullptr;
};

}  // namespace jurnal
