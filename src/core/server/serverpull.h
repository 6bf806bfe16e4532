// server-pull: the server log copied with COPY ... TO STDOUT into the EMPTY log of a data folder,
// through the SQLite log's own load paths (contacts inserted as an import inserts them, keys
// built once at the end), so its keys and summary come out as a local import makes them. The
// kept fields and places come as the server keeps them. Everything is read in one snapshot of
// the server and written in one transaction per file: a failure leaves the folder's log empty.
#pragma once

#include "core/result.h"
#include "core/server/serverpush.h"

namespace jurnal {

class ServerPull {
 public:
  using Progress = ServerPush::Progress;

  // `db` connected to a server log of this version (openServerLog); `jurnal` and `bonus` open
  // for writing and empty (a folder whose log holds contacts or totals is refused).
  static Result run(PgConnection& db, JurnalFile& jurnal, BonusFile& bonus,
                    ServerCopyCounts& counts, const Progress& progress = {});
};

}  // namespace jurnal
