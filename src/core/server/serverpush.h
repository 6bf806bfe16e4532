// server-push: the log of a data folder (JURNAL.db with its kept fields and places, BONUS.db)
// copied into an EMPTY server log with COPY, in one transaction of the server: a failure leaves
// the server log empty, and a server log that holds contacts is refused. Each contact gets the
// id `uid` "<tag>-<row id in 12 digits>" (so the uids come in the order of their index), the
// tag drawn anew for every push. The copy takes the log's write lock, each contact draws its
// version in the order of the copy, and the positions listening hear of it at its commit.
#pragma once

#include <cstdint>
#include <functional>

#include "core/result.h"

namespace jurnal {

class BonusFile;
class JurnalFile;
class PgConnection;

// What a copy moved, table by table.
struct ServerCopyCounts {
  std::int64_t contacts = 0;
  std::int64_t extras = 0;
  std::int64_t places = 0;
  std::int64_t totals = 0;
};

class ServerPush {
 public:
  // Percent done, 0 to 100.
  using Progress = std::function<void(int)>;

  // `db` connected to a server log of this version (openServerLog); `jurnal` open; `bonus` open,
  // or nullptr when the folder has no totals.
  static Result run(PgConnection& db, JurnalFile& jurnal, BonusFile* bonus,
                    ServerCopyCounts& counts, const Progress& progress = {});
};

}  // namespace jurnal
