// One answer of a callbook service read from its XML: a session (HamQTH's session id, QRZ.com's
// key), a found callsign, or an error sorted by what the client does about it.
#pragma once

#include <QString>

#include "core/callbook/callbookentry.h"
#include "core/settings/callbooksettings.h"

class QByteArray;

namespace jurnal {

struct CallbookReply {
  enum class Kind {
    Session,     // logged in: `session` holds the id or key
    Found,       // `entry` holds the answer
    NotFound,    // the service does not know the call
    WrongLogin,  // user name or password refused
    Expired,     // the session is no longer valid: log in again
    Error,       // another message of the service (`text`)
    Malformed,   // not the service's XML (`text` says why)
    DtdRefused,  // a document type declaration: never read
  };
  Kind kind = Kind::Malformed;
  QString session;
  CallbookEntry entry;
  QString text;

  // Reads `xml`, the whole answer of `service`; `entry.source` is the service's word.
  static CallbookReply parse(CallbookService service, const QByteArray& xml);
};

}  // namespace jurnal
