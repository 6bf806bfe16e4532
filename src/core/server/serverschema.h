// The log on the server: what it keeps in the schema `jurnal` (so that a club's own tables in
// the same database never collide with it), its version, the check of a database found on the
// server and the one-transaction creation that server-init runs.
//
//   jurnal.version   the schema's version, one row
//   jurnal.versions  the sequence every insert, change and removal draws its version from
//   jurnal.contacts  the contacts as JURNAL.db keeps them; `id` (bigserial) is the order of
//                    insertion that breaks ties in every key order, `uid` the id the position
//                    that logged the contact gave it (unique: a contact is never stored twice),
//                    `seq` its version (drawn anew at every change; indexed)
//   jurnal.removed   the uids of removed contacts with the version of their removal (indexed)
//   jurnal.log       the log's identity, one row drawn at random when it was made
//   jurnal.extras    the kept ADIF fields (contact, name, value), as jurnal_extra
//   jurnal.places    entity, zones, continent, prefix, band, mode, confirmations, as
//                    jurnal_country, one row per contact
//   jurnal.seen      the places counted by entity, band, mode and confirmations, as jurnal_seen,
//                    kept by statement triggers on jurnal.places (a COPY pays one per statement)
//   jurnal.bonus     the diploma totals, as BONUS.db
//
// The six key orders are indexes on jurnal.contacts with the insertion order as their last
// column: texts upper-cased with the log's own upper casing (Windows-1251 letters, Cyrillic
// included) by translate(), compared as bytes (COLLATE "C", the order SQLite's keys have), and
// partial where a key leaves blank values out.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"

namespace jurnal {

class PgConnection;

class ServerSchema {
 public:
  static constexpr int kVersion = 2;
  static constexpr const char* kSchemaName = "jurnal";
  // The advisory lock every write to the log takes for its transaction, so that versions become
  // visible in the order they were drawn.
  static constexpr const char* kWriteLockKey = "7599093450630242";
  // The key of the contacts' versions: its name and the statement that makes it.
  static constexpr const char* kVersionKey = "contacts_seq";
  static constexpr const char* kVersionKeySql = "CREATE INDEX contacts_seq ON jurnal.contacts(seq)";

  enum class State { Ready, NoLog, OtherVersion, Foreign };
  struct Finding {
    State state = State::NoLog;
    int version = 0;   // the version found (OtherVersion, Ready)
    std::string what;  // what was found (Foreign), in the server's words
  };

  // Looks at the database without changing it. A failure of the server comes back as Result.
  static Result inspect(PgConnection& db, Finding& out);
  // The finding as the Result a caller shows: ok when the log is ready.
  static Result verdict(const Finding& finding);
  enum class Made { Nothing, Created, Upgraded };
  // Makes the log in one transaction when the database has none, or brings a log of version 1
  // to this version (its contacts numbered in their order of insertion); Nothing when the log
  // was there in this version already. Another version or someone else's schema named jurnal
  // is refused untouched.
  static Result create(PgConnection& db, Made& made);
  // The same; `created` false when nothing was done.
  static Result create(PgConnection& db, bool& created);

  // The key text of `column` as the indexes hold it: upper case, compared as bytes.
  static std::string upperKey(std::string_view column);
  // The diploma totals of jurnal.contacts as (name, sum) rows in the diploma key's order: names
  // grouped by the key, each under the form of its first contact in key order, contacts
  // without a diploma left out, sums kept within -99999..99999.
  static std::string diplomaTotalsSql();
  // The statements that make the contacts' six keys, name first.
  static std::vector<std::pair<std::string, std::string>> contactKeys();
};

}  // namespace jurnal
