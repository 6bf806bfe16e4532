// The report feature's entries in the procedure registry.
#include "reports/reportprocedures.h"

#include "platform/procedurenames.h"
#include "platform/runtime.h"
#include "reports/getdate.h"
#include "reports/getdiplom.h"
#include "reports/getradio.h"
#include "reports/journalreport.h"
#include "reports/qsllabeldialog.h"

namespace jurnal {

void registerReportProcedures(ProcedureRegistry& registry) {
  const auto report = [&registry](ReportDefinition (*definition)()) {
    const QString name = definition().name;
    registry.add(name, [definition](ContextPtr context) {
      return new JournalReport(definition(), std::move(context));
    });
  };
  report(&printJurIndex);
  report(&printJurBandKey);
  report(&printJurRadioKey);
  report(&printJurDiplomKey);
  report(&printQslLabels);
  registry.add(name::GetRadio, [](ContextPtr c) { return new GetRadio(std::move(c)); });
  registry.add(name::GetDiplom, [](ContextPtr c) { return new GetDiplom(std::move(c)); });
  registry.add(name::getdate, [](ContextPtr c) { return new GetDate(std::move(c)); });
  registry.add(name::QslLabels, [](ContextPtr c) { return new QslLabelDialog(std::move(c)); });
  // The period of the ADIF export: the same dialog, asking only.
  registry.add(name::getdateADIF, [](ContextPtr c) {
    return new GetDate(std::move(c), name::getdateADIF, QString());
  });
}

}  // namespace jurnal
