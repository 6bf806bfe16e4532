// A connection to the log's server: connecting with the house's defaults, statements with bound
// parameters, COPY in and out, and the failures in the house's codes.
#include "core/server/pgconnection.h"

#include <libpq-fe.h>
#include <memory>

namespace jurnal {
namespace {

// libpq's messages end in a newline and may run over several lines: the first line tells.
std::string firstLine(const char* text) {
  std::string out = text ? text : "";
  const auto end = out.find('\n');
  if (end != std::string::npos) out.resize(end);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // Connection failures come as "connection to server ... failed: FATAL:  text".
  for (const char* severity : {"FATAL:  ", "ERROR:  "}) {
    const auto at = out.find(severity);
    if (at != std::string::npos) out.erase(0, at + std::string_view(severity).size());
  }
  return out;
}

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// The server's notices and warnings, and the FATAL line it sends an idle connection it is about
// to cut, which libpq prints on standard error by default: they are not the user's business (a
// cut link is told by the next call's failure, in the program's own words), and a script that
// reads jurnal-cli's standard error must see only the program's lines.
void dropNotice(void* /*unused*/, const char* /*message*/) {}

// Bytes sent to the server in one piece while copying in.
constexpr std::size_t kCopyChunk = std::size_t{256} * 1024;

}  // namespace

PgConnection::~PgConnection() {
  close();
}

void PgConnection::close() {
  if (m_conn) PQfinish(m_conn);
  m_conn = nullptr;
}

bool PgConnection::isOpen() const {
  return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

Result PgConnection::connect(const std::string& uri, const std::string& password) {
  close();
  char* error = nullptr;
  PQconninfoOption* parsed = uri.empty() ? nullptr : PQconninfoParse(uri.c_str(), &error);
  if (!parsed) {
    std::string why = error ? firstLine(error) : "empty address";
    if (error) PQfreemem(error);
    return Result(MessageCode::ServerUriInvalid, {uri, why});
  }
  bool ownTimeout = false;
  for (const PQconninfoOption* o = parsed; o->keyword; ++o)
    if (std::string_view(o->keyword) == "connect_timeout" && o->val && *o->val) ownTimeout = true;
  PQconninfoFree(parsed);

  // Entries before the expanded URI are defaults it may override; those after it override it.
  const std::string timeout = std::to_string(kConnectTimeoutSeconds);
  std::vector<const char*> keys, values;
  if (!ownTimeout) {
    keys.push_back("connect_timeout");
    values.push_back(timeout.c_str());
  }
  keys.push_back("fallback_application_name");
  values.push_back(kApplicationName);
  keys.push_back("dbname");
  values.push_back(uri.c_str());
  // The log's texts are UTF-8 whatever the server's or the URI's encoding.
  keys.push_back("client_encoding");
  values.push_back("UTF8");
  if (!password.empty()) {
    keys.push_back("password");
    values.push_back(password.c_str());
  }
  keys.push_back(nullptr);
  values.push_back(nullptr);
  m_conn = PQconnectdbParams(keys.data(), values.data(), 1);
  if (isOpen()) {
    PQsetNoticeProcessor(m_conn, dropNotice, nullptr);
    return {};
  }
  Result failure = connectFailure();
  close();
  return failure;
}

Result PgConnection::connectFailure() const {
  if (!m_conn) return Result(MessageCode::ServerFailed, {"out of memory"});
  const std::string why = firstLine(PQerrorMessage(m_conn));
  const std::string user = PQuser(m_conn) ? PQuser(m_conn) : "";
  if (PQconnectionNeedsPassword(m_conn))
    return Result(MessageCode::ServerPasswordRefused, {user, why});
  // The server's words (SQLSTATE 28P01, 28000) in English, or in Russian on a Russian server.
  const bool passwordWords = contains(why, "password") || contains(why, "парол");
  if ((PQconnectionUsedPassword(m_conn) && passwordWords) ||
      contains(why, "authentication failed") || contains(why, "pg_hba.conf"))
    return Result(MessageCode::ServerPasswordRefused, {user, why});
  if (contains(why, "timeout expired")) {
    std::string where = PQhost(m_conn) ? PQhost(m_conn) : "";
    if (PQport(m_conn) && *PQport(m_conn)) where += std::string(":") + PQport(m_conn);
    return Result(MessageCode::ServerNoAnswer, {where});
  }
  return Result(MessageCode::ServerFailed, {why});
}

Result PgConnection::linkFailure() const {
  return Result(MessageCode::ServerLinkLost,
                {m_conn ? firstLine(PQerrorMessage(m_conn)) : std::string("not connected")});
}

Result PgConnection::failureOf(const PgResult& result) const {
  if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) return linkFailure();
  const std::string state = result.sqlState();
  if (state == "28P01" || state == "28000")
    return Result(MessageCode::ServerPasswordRefused,
                  {PQuser(m_conn) ? PQuser(m_conn) : "", result.message()});
  // The link is gone: a connection error (class 08); the server shutting down or restarting
  // (57P01, 57P02, 57P03); or a failure of libpq's own, which has no SQLSTATE and is about the
  // connection (a server that went away while a query was being sent: "server closed the
  // connection unexpectedly", before libpq has marked the connection bad).
  if (state.empty() || state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" ||
      state == "57P03")
    return Result(MessageCode::ServerLinkLost, {result.message()});
  return Result(MessageCode::ServerFailed, {result.message()});
}

PgResult PgConnection::exec(std::string_view sql, const std::vector<std::string>& params) {
  if (!m_conn) return PgResult();
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const std::string& p : params) values.push_back(p.c_str());
  const std::string text(sql);
  return PgResult(PQexecParams(m_conn, text.c_str(), static_cast<int>(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0));
}

Result PgConnection::run(std::string_view sql, const std::vector<std::string>& params) {
  const PgResult r = exec(sql, params);
  return r.ok() ? Result() : failureOf(r);
}

Result PgConnection::queryInteger(std::string_view sql, std::int64_t& out) {
  const PgResult r = exec(sql);
  if (!r.ok()) return failureOf(r);
  out = r.integer(0, 0);
  return {};
}

Result PgConnection::finishCopy(Result status) {
  while (PGresult* raw = PQgetResult(m_conn)) {
    const PgResult r(raw);
    if (status.ok() && !r.ok()) status = failureOf(r);
  }
  return status;
}

Result PgConnection::copyIn(std::string_view sql, const CopyProducer& produce) {
  {
    const PgResult start = exec(sql);
    if (!start.ok()) return failureOf(start);
    if (PQresultStatus(start.handle()) != PGRES_COPY_IN)
      return Result(MessageCode::ServerFailed, {"COPY did not start"});
  }
  std::string buffer;
  buffer.reserve(kCopyChunk * 2);
  Result status;
  bool done = false;
  while (!done && status.ok()) {
    status = produce(buffer, done);
    if (!status.ok()) break;
    if ((buffer.size() >= kCopyChunk || done) && !buffer.empty()) {
      if (PQputCopyData(m_conn, buffer.data(), static_cast<int>(buffer.size())) != 1)
        status = linkFailure();
      buffer.clear();
    }
  }
  // A failure of our own aborts the COPY: the server takes none of its rows.
  if (PQputCopyEnd(m_conn, status.ok() ? nullptr : "the copy was stopped") != 1 && status.ok())
    status = linkFailure();
  return finishCopy(status);
}

Result PgConnection::copyOut(std::string_view sql, const CopyConsumer& consume) {
  {
    const PgResult start = exec(sql);
    if (!start.ok()) return failureOf(start);
    if (PQresultStatus(start.handle()) != PGRES_COPY_OUT)
      return Result(MessageCode::ServerFailed, {"COPY did not start"});
  }
  Result status;
  for (;;) {
    char* row = nullptr;
    const int length = PQgetCopyData(m_conn, &row, 0);
    if (length < 0) {
      if (length == -2 && status.ok()) status = linkFailure();
      break;
    }
    const std::unique_ptr<char, void (*)(void*)> owned(row, PQfreemem);
    // After a failure of our own the rest is read and dropped: the server must finish.
    if (!status.ok()) continue;
    std::string_view line(row, static_cast<std::size_t>(length));
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    status = consume(line);
  }
  return finishCopy(status);
}

}  // namespace jurnal
