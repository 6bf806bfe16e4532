// An owned answer of the log's server.
#include "core/server/pgresult.h"

#include <charconv>
#include <libpq-fe.h>
#include <utility>

namespace jurnal {

// Frees the result only when one is held; a default-built or moved-from object holds null and
// frees nothing.
PgResult::~PgResult() {
  if (m_result) PQclear(m_result);
}

PgResult::PgResult(PgResult&& other) noexcept : m_result(std::exchange(other.m_result, nullptr)) {}

// The self-move check matters: without it, moving an object into itself would clear its result and
// then keep the freed pointer.
PgResult& PgResult::operator=(PgResult&& other) noexcept {
  if (this != &other) {
    if (m_result) PQclear(m_result);
    m_result = std::exchange(other.m_result, nullptr);
  }
  return *this;
}

// A null result counts as failure, while COPY states and an empty query count as success alongside
// command and row answers.
bool PgResult::ok() const {
  if (!m_result) return false;
  switch (PQresultStatus(m_result)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_COPY_IN:
    case PGRES_COPY_OUT:
    case PGRES_EMPTY_QUERY:
      return true;
    default:
      return false;
  }
}

std::string PgResult::sqlState() const {
  const char* state = m_result ? PQresultErrorField(m_result, PG_DIAG_SQLSTATE) : nullptr;
  return state ? state : "";
}

// The primary field is preferred because it comes without a severity prefix; libpq's full message
// is the fallback. Trailing newlines and spaces are stripped, so "server closed\n" becomes "server
// closed".
std::string PgResult::message() const {
  if (!m_result) return "no answer from the server";
  const char* primary = PQresultErrorField(m_result, PG_DIAG_MESSAGE_PRIMARY);
  std::string text = primary ? primary : PQresultErrorMessage(m_result);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

int PgResult::rows() const {
  return m_result ? PQntuples(m_result) : 0;
}

// A row or column at or past the end gives an empty view. The view points into the result's own
// memory and is valid only while this object holds it.
std::string_view PgResult::text(int row, int column) const {
  if (!m_result || row >= rows() || column >= PQnfields(m_result)) return {};
  return {PQgetvalue(m_result, row, column),
          static_cast<std::size_t>(PQgetlength(m_result, row, column))};
}

// The whole text must parse: "42" gives 42, while "42x" or an empty value (NULL or out of range)
// gives `fallback`.
long long PgResult::integer(int row, int column, long long fallback) const {
  const std::string_view t = text(row, column);
  long long value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() && end == t.data() + t.size() && !t.empty() ? value : fallback;
}

// With no result held, every cell counts as NULL.
bool PgResult::isNull(int row, int column) const {
  return !m_result || PQgetisnull(m_result, row, column) != 0;
}

}  // namespace jurnal
