// PrintQSL:LABELS, paper QSL labels: the log walked in callsign order (contacts without a
// callsign have no card to send), the contacts chosen by qslLabelRequest() gathered onto
// labels of its sheet.
#include <memory>

#include "core/text/win1251.h"
#include "platform/procedurenames.h"
#include "reports/qsllabelfeed.h"
#include "reports/qsllabelrequest.h"
#include "reports/reportdefinition.h"

namespace jurnal {

QslLabelRequest& qslLabelRequest() {
  static QslLabelRequest request;
  return request;
}

ReportDefinition printQslLabels() {
  ReportDefinition d;
  const QslLabelRequest request = qslLabelRequest();
  d.name = name::PrintQslLabels;
  d.key = JurKey::Radio;
  d.estimator = ProgressEstimator::Kind::Text;
  d.texts.caption = QStringLiteral("Прогресс...");
  d.texts.cancel = QStringLiteral("Отменить");
  d.selection = [request] {
    if (request.choice != QslLabelRequest::Choice::Callsign)
      return JurSelection{JurKey::Radio, {}, {}, {}};
    const std::string call = upperCp1251(trimRight(request.callsign));
    return JurSelection{JurKey::Radio, KeyValue(call), KeyValue(call), {}};
  };
  d.layout = request.sheet.layout();
  d.feed = [request] { return std::make_unique<QslLabelFeed>(request); };
  return d;
}

}  // namespace jurnal
