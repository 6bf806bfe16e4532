// Where the digital-mode program's logged contacts go: the log JURNAL.db, through the same
// adding as an ADIF import (duplicates skipped, fields the contact record cannot hold kept
// beside it). It has a connection of its own to the log, used only on the listener's thread,
// and reports failures to its caller instead of showing anything. Qt-free.
#pragma once

#include <memory>
#include <string>

#include "core/result.h"

namespace jurnal {

class JurnalFile;

// What became of one ADIF document's contacts.
struct LoggedContacts {
  int added = 0;
  int duplicates = 0;
  std::string callsign;  // of the (last) contact in the document, UTF-8
  Result problem;        // ok when the log took every contact
};

class WsjtxLogStore final {
 public:
  // The log in `folder` ("" = the working directory); nothing is opened here.
  explicit WsjtxLogStore(std::string folder);
  ~WsjtxLogStore();

  // Adds the contacts of one ADIF document. Opens the log on first use (creating it when it is
  // missing, rebuilding damaged keys) and keeps it open.
  LoggedContacts add(const std::string& adif);

 private:
  Result open();

  std::unique_ptr<JurnalFile> m_file;
};

}  // namespace jurnal
