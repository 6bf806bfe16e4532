// The club's diploma totals used straight on the server over libpq (jurnal.bonus), the totals'
// second store. Its key is the same as the data folder's: the name in upper case compared as
// bytes, unique, blank names left out. Every write is a transaction of its own that notifies
// the totals' channel at its commit, so the diploma lists of every position follow.
//
// The rebuild from the same server log (F5) reads the contacts and replaces the totals in one
// statement's snapshot under a lock that two rebuilds take in turn: two positions rebuilding at
// once leave the totals of the log as the later one read it, never a mix or a sum twice.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/files/bonusstore.h"
#include "core/server/serverdriver.h"

namespace jurnal {

class PgResult;

class ServerBonus final : public ServerDriver, public BonusStore {
 public:
  explicit ServerBonus(PgConnection& db) : ServerDriver(db) {}
  ServerBonus(std::string uri, std::string password)
      : ServerDriver(std::move(uri), std::move(password)) {}

  bool isOpen() const override { return ServerDriver::isOpen(); }
  std::vector<BonusRow> readAll() override;
  std::optional<BonusRow> find(std::string_view cp1251Name) override;
  std::optional<BonusRecord> fetch(std::int64_t id) override;
  std::int64_t count() override;
  // Follows the totals' notifications.
  std::int64_t dataVersion() override;

  Result insert(const BonusRecord& rec, std::int64_t* newId = nullptr) override;
  Result update(std::int64_t id, const BonusRecord& rec) override;
  Result remove(std::int64_t id) override;
  Result replaceAll(const std::vector<BonusRecord>& records) override;
  // From a store on a server log: on the server, as above; from another store, its totals
  // replace these.
  Result rebuildFrom(JurnalStore& jurnal) override;

  // Failure of the last read (reads that fail return nothing).
  const Result& lastReadError() const { return m_readError; }

 private:
  // Runs `write` in a transaction of its own that notifies the totals' channel.
  Result inTransaction(const std::function<Result()>& write);
  // A read failure noted; the rows of `answer` otherwise.
  bool answered(const PgResult& answer);

  Result m_readError;
};

}  // namespace jurnal
