// QslLabels, 214 x 118 dialog units, centred: the contacts' choice with its period and
// callsign, the sheet with its margins, OK and Выход.
#include "reports/qsllabeldialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

#include "core/settings/stationsettings.h"
#include "core/text/win1251.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"
#include "reports/getdate.h"
#include "reports/qsllabeldialog.window.h"
#include "reports/qsllabelrequest.h"

namespace jurnal {
namespace {

const char* const kMarginNames[4] = {"QSL:LEFT", "QSL:TOP", "QSL:RIGHT", "QSL:BOTTOM"};

double* marginOf(QslLabelSheet& sheet, int side) {
  double* const sides[4] = {&sheet.leftMm, &sheet.topMm, &sheet.rightMm, &sheet.bottomMm};
  return sides[side];
}

QString millimetres(double mm) {
  return QLocale::c().toString(mm, 'g', 4);
}

}  // namespace

QslLabelDialog::QslLabelDialog(ContextPtr context)
    : ReportDialog(name::QslLabels, name::PrintQslLabels, std::move(context)) {
  setCentered(true);
}

QWidget* QslLabelDialog::createWindow() {
  const WindowLayout layout(windows::qsllabeldialog::kTable);
  QslLabelRequest& request = qslLabelRequest();
  m_choice = layout.get<QComboBox>("QSL:CHOICE");
  m_choice->setCurrentIndex(static_cast<int>(request.choice));
  m_from = layout.get<QLineEdit>("QSL:FROM");
  m_from->setText(GetDate::formatEntry(request.from, true));
  m_to = layout.get<QLineEdit>("QSL:TO");
  m_to->setText(GetDate::formatEntry(request.to, true));
  m_call = layout.get<QLineEdit>("QSL:CALL");
  m_call->setMaxLength(12);
  m_call->setText(QString::fromStdString(cp1251ToUtf8(request.callsign)));
  m_sheet = layout.get<QComboBox>("QSL:SHEET");
  m_sheet->setCurrentIndex(static_cast<int>(request.sheet.kind));
  for (int side = 0; side < 4; ++side) {
    m_margins[side] = layout.get<QLineEdit>(kMarginNames[side]);
    m_margins[side]->setText(millimetres(*marginOf(request.sheet, side)));
  }
  connect(m_choice, &QComboBox::currentIndexChanged, this, &QslLabelDialog::choiceChanged);
  QList<QLineEdit*> entries{m_from, m_to, m_call};
  for (QLineEdit* margin : m_margins) entries << margin;
  choiceChanged();
  return wireWindow(layout,
                    {m_choice, m_from, m_to, m_call, m_sheet, m_margins[0], m_margins[2],
                     m_margins[1], m_margins[3]},
                    entries);
}

void QslLabelDialog::choiceChanged() {
  const auto choice = static_cast<QslLabelRequest::Choice>(m_choice->currentIndex());
  m_from->setEnabled(choice == QslLabelRequest::Choice::Period);
  m_to->setEnabled(choice == QslLabelRequest::Choice::Period);
  m_call->setEnabled(choice == QslLabelRequest::Choice::Callsign);
}

void QslLabelDialog::storeEntries() {
  QslLabelRequest& request = qslLabelRequest();
  request.choice = static_cast<QslLabelRequest::Choice>(m_choice->currentIndex());
  m_datesRead = true;
  m_badDate.clear();
  for (auto [entry, date] : {std::pair{m_from, &request.from}, std::pair{m_to, &request.to}}) {
    if (const auto parsed = GetDate::parseEntry(entry->text())) {
      *date = *parsed;
    } else if (m_datesRead) {
      m_datesRead = false;
      m_badDate = entry->text();
    }
  }
  request.callsign = utf8ToCp1251(m_call->text().trimmed().toUpper().toStdString());
  request.sheet.kind = static_cast<QslLabelSheet::Kind>(m_sheet->currentIndex());
  for (int side = 0; side < 4; ++side) {
    bool number = false;
    const double mm = QLocale::c().toDouble(
        m_margins[side]->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')), &number);
    // Text that is no number leaves the margin as it was; the entry shows it again.
    if (number) *marginOf(request.sheet, side) = mm;
    m_margins[side]->setText(millimetres(*marginOf(request.sheet, side)));
  }
  request.ownCall =
      QString::fromStdString(loadStationIdentity(iniFilePath().toStdString()).callsign);
}

bool QslLabelDialog::entriesUsable() {
  ErrorManager& errors = ErrorManager::instance();
  const QslLabelRequest& request = qslLabelRequest();
  if (request.choice == QslLabelRequest::Choice::Period && !m_datesRead) {
    errors.notice(MessageCode::QslLabelsBadDate, {m_badDate});
    return false;
  }
  if (request.choice == QslLabelRequest::Choice::Callsign && request.callsign.empty()) {
    errors.notice(MessageCode::QslLabelsNoCallsign);
    m_call->setFocus();
    return false;
  }
  if (!request.sheet.fits()) {
    errors.notice(MessageCode::QslLabelsBadMargins,
                  {millimetres(QslLabelSheet::kSmallestWidthMm),
                   millimetres(QslLabelSheet::kSmallestHeightMm)});
    return false;
  }
  return true;
}

}  // namespace jurnal
