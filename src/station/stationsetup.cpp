// The station's identity dialog, 200 × 84 dialog units, not resizable.
#include "station/stationsetup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "core/knowledge/locator.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"
#include "station/stationsetup.window.h"

namespace jurnal {
namespace {

// A callsign is letters, digits and '/' (R3ABC/P); the log's own field takes 12 characters, a
// station callsign with its prefix and suffix a few more.
constexpr int kCallsignLength = 20;

QLineEdit* callsignEntry(const WindowLayout& layout, const char* name, const std::string& value) {
  auto* entry = layout.prompted<QLineEdit>(name);
  entry->setMaxLength(kCallsignLength);
  entry->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9/]*")), entry));
  entry->setText(QString::fromStdString(value));
  return entry;
}

}  // namespace

StationSetup::StationSetup(ContextPtr context)
    : SetupDialog(name::StationSetup, std::move(context), windows::stationsetup::kTable) {}

SetupKeys StationSetup::fill(const WindowLayout& layout) {
  const StationIdentity current = loadStationIdentity(iniFilePath().toStdString());
  m_callsign = callsignEntry(layout, "STATION:CALLSIGN", current.callsign);
  m_locator = textEntry(layout, "STATION:LOCATOR", current.locator, 8);
  m_operator = callsignEntry(layout, "STATION:OPERATOR", current.operatorCall);
  return {{m_callsign, m_locator, m_operator}, {m_callsign, m_locator, m_operator}};
}

void StationSetup::accept() {
  StationIdentity identity;
  identity.callsign = m_callsign->text().trimmed().toUpper().toStdString();
  identity.operatorCall = m_operator->text().trimmed().toUpper().toStdString();
  const QString locator = m_locator->text().trimmed();
  // Empty: no locator (no distances); anything else must be a locator.
  if (!locator.isEmpty() && !isLocator(locator.toStdString())) {
    ErrorManager::instance().notice(MessageCode::LocatorRefused, {locator});
    m_locator->setFocus();
    m_locator->selectAll();
    return;
  }
  // The usual spelling: field upper case, subsquare lower case (KO85ts).
  const QString spelt = locator.left(4).toUpper() + locator.mid(4, 2).toLower() + locator.mid(6);
  identity.locator = spelt.toStdString();
  const QString ini = iniFilePath();
  closeWhenWritten(saveStationIdentity(ini.toStdString(), identity), MessageCode::StationNotSaved,
                   ini);
}

}  // namespace jurnal
