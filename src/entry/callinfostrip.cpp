// The information strip's lines and their refresh.
#include "entry/callinfostrip.h"

#include <cmath>

#include <QLabel>
#include <QTimer>

#include "core/daytime.h"
#include "core/files/workedstatus.h"
#include "core/knowledge/countrybook.h"
#include "core/knowledge/locator.h"
#include "core/messages.h"
#include "core/settings/confirmsettings.h"
#include "core/settings/globals.h"
#include "entry/contactfields.h"
#include "platform/countrytext.h"
#include "platform/inisections.h"

namespace jurnal {
namespace {

// A time number moved by `hundredths` and wrapped into the day (1..8 640 000).
std::int32_t wrapTime(std::int64_t time, std::int64_t hundredths) {
  const std::int64_t day = kLastValidTime;
  std::int64_t t = (time - 1 + hundredths) % day;
  if (t < 0) t += day;
  return static_cast<std::int32_t>(t + 1);
}

}  // namespace

std::int32_t utcNow() {
  const std::int32_t local = Clock::current().now();
  if (!isValidTime(local)) return 0;
  return wrapTime(local, utcOffsetHundredths(globals().utsEdit.view()));
}

CallInfoStrip::CallInfoStrip(QLabel* label, JurnalStore* file, StationIdentity station)
    : QObject(label), m_label(label), m_station(std::move(station)) {
  if (file) {
    m_status = std::make_unique<WorkedStatus>(*file);
    m_status->setRule(loadConfirmRule(iniFilePath().toStdString()));
  }
  m_label->setWordWrap(true);
  m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_label->setTextFormat(Qt::PlainText);
}

CallInfoStrip::~CallInfoStrip() = default;

QStringList CallInfoStrip::placeLines(const CountryBook& book, std::string_view call,
                                      const StationIdentity& station,
                                      std::string_view contactLocator, std::int32_t utc) {
  const CallInfo info = book.resolve(call);
  QStringList lines{placeText(book, info)};
  if (!info.known()) return lines;
  QStringList second;
  // From the station's locator to the contact's own, or else to where the file puts the call.
  if (const auto from = locatorCentre(station.locator)) {
    const GeoPoint to =
        locatorCentre(contactLocator).value_or(GeoPoint{info.latitude, info.longitude});
    const GeoPath path = greatCircle(*from, to);
    second << QString::fromUtf8("%1 км").arg(std::lround(path.kilometres))
           << QString::fromUtf8("%1°").arg(std::lround(path.bearing) % 360);
  }
  if (isValidTime(utc)) {
    const std::int32_t there =
        wrapTime(utc, std::llround(info.utcOffset * static_cast<double>(kTimePerHour)));
    second << QString::fromUtf8("местное время %1").arg(formatContactTime(there));
  }
  if (!second.isEmpty()) lines << second.join(QStringLiteral(", "));
  return lines;
}

void CallInfoStrip::show(const QString& call, double mhz, std::string_view mode) {
  m_call = call;
  m_mhz = mhz;
  m_mode = std::string(mode);
  const std::string typed = call.trimmed().toUpper().toStdString();
  if (typed.empty()) {
    m_label->clear();
    return;
  }
  QStringList lines =
      placeLines(*sharedCountryBook(), typed, m_station, m_contactLocator, utcNow());
  if (m_status) {
    const std::string status = m_status->of(typed, mhz, mode).text();
    if (!status.empty()) lines << QString::fromStdString(status);
  }
  if (!m_note.isEmpty()) lines << m_note;
  m_label->setText(lines.join(QLatin1Char('\n')));
}

void CallInfoStrip::setShownContact(std::int64_t id) {
  if (m_status) m_status->setExcluded(id);
}

void CallInfoStrip::setNote(const QString& note) {
  if (note == m_note) return;
  m_note = note;
  show(m_call, m_mhz, m_mode);
}

QString CallInfoStrip::text() const {
  return m_label->text();
}

}  // namespace jurnal
