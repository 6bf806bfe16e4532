// One answer of the log's server (a PGresult of libpq), owned: freed when it goes. Reads its
// rows as text, the way libpq hands them over, and tells a failure's SQLSTATE and message.
#pragma once

#include <string>
#include <string_view>

struct pg_result;

namespace jurnal {

class PgResult {
 public:
  PgResult() = default;
  explicit PgResult(pg_result* result) : m_result(result) {}
  ~PgResult();
  PgResult(PgResult&& other) noexcept;
  PgResult& operator=(PgResult&& other) noexcept;
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;

  // True for a command that succeeded (with or without rows, or a COPY that may begin).
  bool ok() const;
  // The server's SQLSTATE of a failure ("" when none was sent: the link broke).
  std::string sqlState() const;
  // The server's (or libpq's) message of a failure, one line, without "ERROR:" before it.
  std::string message() const;

  int rows() const;
  // The value of `row`, `column` as text; "" for NULL.
  std::string_view text(int row, int column) const;
  long long integer(int row, int column, long long fallback = 0) const;
  bool isNull(int row, int column) const;

  pg_result* handle() const { return m_result; }

 private:
  pg_result* m_result = nullptr;
};

}  // namespace jurnal
