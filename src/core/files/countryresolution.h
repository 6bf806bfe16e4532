// The resolution pass over the log: every contact's place (entity, zones, continent, prefix)
// written into jurnal_country, in slices of contacts, each slice its own transaction. Two
// scopes: the contacts without a place yet (a log made before places were kept, contacts added
// by an older version; run once on opening), and every contact again (after a new country
// file; values an imported file brought stay as they came). A pass stopped between slices
// leaves a consistent log: each contact has its old place, its new one, or none yet, and the
// next pass goes on with the rest. Contacts of a log made before keep their file's values: the
// DXCC, CQZ, ITUZ, CONT and PFX kept beside them count as from the file.
//
// How to run it (the file open read/write; a window calls step() from its timer):
//   CountryResolution pass(file, CountryResolution::Scope::All);
//   if (Result r = pass.start(); !r) show(r.text());
//   while (pass.step(2000)) progress(pass.done(), pass.total());
//   if (pass.failure().ok()) say(pass.resolved());
#pragma once

#include <cstdint>
#include <string>

#include "core/files/contactcountries.h"
#include "core/result.h"
#include "core/sqlite/sqlitestatement.h"

namespace jurnal {

class JurnalFile;

class CountryResolution {
 public:
  enum class Scope { Missing, All };

  CountryResolution(JurnalFile& file, Scope scope);
  ~CountryResolution();
  CountryResolution(const CountryResolution&) = delete;
  CountryResolution& operator=(const CountryResolution&) = delete;

  // True when the log has contacts without a place (or places of removed contacts): a count
  // of each table, no walk.
  static bool needed(JurnalFile& file);

  // Makes the table, drops places of contacts removed meanwhile (by older versions) and counts
  // the work. Fails when the log cannot be written or no country file could be read.
  Result start();
  // Resolves up to `count` more contacts in one transaction; true while contacts remain.
  // A failure ends the pass (failure() says why); what was committed stays.
  bool step(int count);

  // Contacts gone through, and of them those with a value resolved (not all from a file).
  std::int64_t done() const { return m_done; }
  std::int64_t resolved() const { return m_resolved; }
  std::int64_t total() const { return m_total; }
  const Result& failure() const { return m_failure; }

 private:
  // Contacts to place into an empty table from which its keys wait for the end.
  static constexpr std::int64_t kDeferFrom = 10000;

  bool resolveRow();
  void buildIndexes();

  JurnalFile& m_file;
  Scope m_scope;
  bool m_extras = false;  // the log keeps fields beside its contacts
  std::int64_t m_last = 0;
  std::int64_t m_done = 0;
  std::int64_t m_resolved = 0;
  std::int64_t m_total = 0;
  bool m_finished = false;
  bool m_deferred = false;
  Result m_failure;
  SqliteStatement m_read;
  std::string m_call, m_band, m_mode;
};

}  // namespace jurnal
