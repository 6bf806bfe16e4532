// Backups of the log: the two files JURNAL.db and BONUS.db copied as one consistent snapshot by
// SQLite's online backup (others may go on reading and writing meanwhile), into the folder
// backup/ of the data folder as JURNAL-yyyy-mm-dd_hhmmss.db and BONUS-yyyy-mm-dd_hhmmss.db
// (local time of the program's clock); the newest `Keep` sets stay there. Putting a backup back
// saves the current log as a backup first and never runs while another program has the log open.
#pragma once

#include <string>
#include <vector>

#include "core/result.h"

namespace jurnal {

struct BackupResult {
  bool ok() const { return error.ok(); }

  std::string jurnalCopy;  // the JURNAL file written (backup) or set aside (restore); may be empty
  Result error;            // why it failed, in the storage's words (English, as its engine's)
};

class LogBackup {
 public:
  static constexpr const char* kFolderName = "backup";
  static constexpr int kDefaultKeep = 10;

  // The folder backups go to by default: backup/ in `folder` ("" = the working directory).
  static std::string defaultDestination(const std::string& folder);
  // [Backup] Keep of the settings file `iniPath`: the number of sets kept in backup/; 10 when
  // missing or not a number; 0 turns the backup on closing the program off.
  static int keepSetting(const std::string& iniPath);

  // Copies the log of `folder` into `destination` ("" = the default one, created when
  // missing). Fails when the folder holds no JURNAL.db. A copy is written under a temporary
  // name and renamed when complete, so a set is never seen half written.
  static BackupResult write(const std::string& folder, const std::string& destination = {});
  // Whether closing the program should write a backup: the log exists and one of its files
  // changed after the newest set in the default destination was written (or there is none).
  // Unchanged runs write nothing, so opening and closing never pushes good sets out.
  static bool changedSinceLastBackup(const std::string& folder);
  // Removes the oldest sets in `destination` beyond `keep` (both files of a set); keep <= 0
  // removes nothing. Files not named like a set are never touched. Returns the sets removed.
  static int prune(const std::string& destination, int keep);
  // The JURNAL files of the sets in `destination`, oldest first.
  static std::vector<std::string> sets(const std::string& destination);

  // Puts the backup `file` back as the log of `folder`. `file` is the JURNAL or the BONUS file
  // of a set (the other one of the set comes back with it when present) or any copy of
  // JURNAL.db (BONUS.db then stays as it is; F5 rebuilds the totals). The file is checked
  // first: a regular file, sound, and one that opening the log would accept (the same schema
  // check); the current log is written as a backup into the default destination before it is
  // replaced. Refused while another program holds the folder's lock.
  static BackupResult restore(const std::string& folder, const std::string& file);
};

}  // namespace jurnal
