// The callbook's entry in the passwords' store.
#include "callbook/passwordstore.h"

#include <utility>

namespace jurnal {

PasswordStore::PasswordStore(QString dataFolder, const CallbookSettings& settings)
    : PasswordKeeper(
          std::move(dataFolder), QString::fromLatin1(kFileName), QStringLiteral("jurnal-callbook"),
          QStringLiteral("%1:%2").arg(QString::fromLatin1(callbookServiceWord(settings.service)),
                                      QString::fromStdString(settings.user))) {}

}  // namespace jurnal
