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
#include "reports/qsllabelrequest.h"

namespace jurnal {
namespace {

const WindowDesc kWindow = {"Наклейки QSL", {"MS Sans Serif", 8}, {214, 118}, false};
const ControlDesc kControls[] = {
    {ControlKind::Prompt, "QSL:CHOICE:PROMPT", "Связи", {6, 8, 40, 10}},
    {.kind = ControlKind::Combo,
     .name = "QSL:CHOICE",
     .text = "С неотправленными QSL|За период|С позывным",
     .dlu = {50, 6, 110, 12}},
    {ControlKind::Prompt, "QSL:FROM:PROMPT", "Период с", {6, 25, 40, 10}},
    {ControlKind::Entry, "QSL:FROM", "дд.мм.гггг", {50, 23, 50, 12}},
    {ControlKind::Prompt, "QSL:TO:PROMPT", "по", {104, 25, 10, 10}},
    {ControlKind::Entry, "QSL:TO", "дд.мм.гггг", {116, 23, 44, 12}},
    {ControlKind::Prompt, "QSL:CALL:PROMPT", "Позывной", {6, 42, 40, 10}},
    {ControlKind::Entry, "QSL:CALL", "", {50, 40, 60, 12}},
    {ControlKind::Line, "QSL:LINE", "", {6, 57, 154, 1}},
    {ControlKind::Prompt, "QSL:SHEET:PROMPT", "Лист A4", {6, 65, 40, 10}},
    {ControlKind::Combo, "QSL:SHEET", "3×7|3×8|2×7", {50, 63, 50, 12}},
    {ControlKind::Prompt, "QSL:MARGINS:PROMPT", "Поля, мм:", {6, 82, 40, 10}},
    {ControlKind::Prompt, "QSL:LEFT:PROMPT", "слева", {50, 82, 24, 10}},
    {ControlKind::Entry, "QSL:LEFT", "", {76, 80, 24, 12}},
    {ControlKind::Prompt, "QSL:RIGHT:PROMPT", "справа", {108, 82, 26, 10}},
    {ControlKind::Entry, "QSL:RIGHT", "", {136, 80, 24, 12}},
    {ControlKind::Prompt, "QSL:TOP:PROMPT", "сверху", {50, 99, 24, 10}},
    {ControlKind::Entry, "QSL:TOP", "", {76, 97, 24, 12}},
    {ControlKind::Prompt, "QSL:BOTTOM:PROMPT", "снизу", {108, 99, 26, 10}},
    {ControlKind::Entry, "QSL:BOTTOM", "", {136, 97, 24, 12}},
    {ControlKind::Button, "OKBUTTON", "ОК", {170, 6, 38, 14}},
    {ControlKind::Button, "CANCELBUTTON", "Выход", {170, 24, 38, 14}},
};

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
  const WindowLayout layout(kWindow, kControls);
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
