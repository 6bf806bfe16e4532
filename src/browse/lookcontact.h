// LookContact, «Browse the Jurnal File»: the earlier contacts of the callsign in Glo:RadioLook
// (letter case ignored), in the order they were added. However the window closes, it hands
// back the location and operator of the highlighted contact in Glo:LookQTH and
// Glo:LookOperator; with no earlier contact it hands back the caller's own values from the
// thread's JURNAL buffer, so the form keeps what it had.
#pragma once

#include "browse/browsewindow.h"

namespace jurnal {

struct JurnalRecord;

class LookContact final : public BrowseWindow {
  Q_OBJECT
 public:
  explicit LookContact(ContextPtr context);
  ~LookContact() override;

  // Nine column texts, then as extras the stored location and operator (Windows-1251 bytes
  // kept as Latin-1 so they pass back unchanged).
  static void fillRow(const JurnalRecord& rec, BrowseRow& row);

 protected:
  QWidget* createWindow() override;
  void aboutToEnd() override;
};

}  // namespace jurnal
