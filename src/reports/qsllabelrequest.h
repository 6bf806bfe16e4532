// Which contacts get QSL labels and on which sheet: what the labels dialog (or jurnal-cli)
// chose, read by the labels report when it starts.
#pragma once

#include <cstdint>
#include <string>

#include <QString>

#include "reports/qsllabelsheet.h"

namespace jurnal {

struct QslLabelRequest {
  enum class Choice {
    Unsent,    // every contact whose card is not sent yet (JUR:QLS_SEND blank)
    Period,    // every contact of the days from..to
    Callsign,  // every contact with the callsign
  };
  Choice choice = Choice::Unsent;
  std::int32_t from = 0;  // day numbers, both included; 0: the period is open at that end
  std::int32_t to = 0;
  std::string callsign;  // Windows-1251, as the log keeps it
  QslLabelSheet sheet;
  QString ownCall;  // the station's callsign, printed as the sender ("" = not set)
};

// The request of the next labels report.
QslLabelRequest& qslLabelRequest();

}  // namespace jurnal
