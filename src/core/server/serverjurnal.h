// The club's contact log read straight from the server over libpq, in the six key orders of the
// data folder's log: the same selections, prefixes, positions and directions give the same rows
// in the same order (the server's keys are the same upper-case texts compared as bytes, partial
// where the folder's are, ties in the order the contacts were added). A walk reads the key order
// in pages along its index, each page starting after the last row of the one before, so it
// holds no transaction open between pages and a log of a million contacts costs no more than
// the rows it delivers. Row ids are the server's (jurnal.contacts.id), not a copy's.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/files/jurnalreader.h"

namespace jurnal {

class PgConnection;

class ServerJurnal final : public JurnalReader {
 public:
  // Rows a walk asks the server for at a time.
  static constexpr int kPageRows = 500;

  // `db` connected to a server log of this version; it must outlive the reader.
  explicit ServerJurnal(PgConnection& db) : m_db(db) {}

  bool isOpen() const override;
  std::unique_ptr<JurnalScan> scanFrom(const JurSelection& sel,
                                       const std::optional<JurPosition>& from, bool inclusive,
                                       bool forward) override;
  std::optional<JurnalRecord> fetch(std::int64_t id) override;
  std::int64_t count() override;

 private:
  friend class ServerJurnalScan;
  PgConnection& m_db;
};

}  // namespace jurnal
