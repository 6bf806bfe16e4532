// Where the callbook's password is kept: the entry "service:user" of "jurnal-callbook" in the
// desktop's secret store, or the file .callbook-password of the data folder (0600) where none
// runs; never config.ini.
#pragma once

#include <QString>

#include "core/settings/callbooksettings.h"
#include "platform/passwordkeeper.h"

namespace jurnal {

class PasswordStore : public PasswordKeeper {
 public:
  static constexpr const char* kFileName = ".callbook-password";

  // `dataFolder` holds the fallback file; the password belongs to the service and user of
  // `settings`.
  PasswordStore(QString dataFolder, const CallbookSettings& settings);
};

}  // namespace jurnal
