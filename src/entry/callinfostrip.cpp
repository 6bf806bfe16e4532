// The information strip's lines and their refresh.
#include "entry/callinfostrip.h"

#include <cmath>

#include <QLabel>

#include "core/daytime.h"
#include "core/knowledge/countrybook.h"
#include "core/knowledge/locator.h"
#include "core/settings/globals.h"
#include "entry/contactfields.h"

namespace jurnal {
namespace {

QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The entity's name as the operator reads it: Russian where the table has it; a '*' entity
// (Sicily, African Italy…) shares its parent's number, so it keeps the file's own name.
QString entityName(const CountryEntity& entity) {
  const char* russian = entity.starred ? nullptr : entityNameRussian(entity.dxcc);
  return russian ? QString::fromUtf8(russian) : fromUtf8(entity.name);
}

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

CallInfoStrip::CallInfoStrip(QLabel* label, JurnalFile* file, StationIdentity station)
    : QObject(label), m_label(label), m_file(file), m_station(std::move(station)) {
  m_label->setWordWrap(true);
  m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_label->setTextFormat(Qt::PlainText);
}

QStringList CallInfoStrip::placeLines(const CountryBook& book, std::string_view call,
                                      const StationIdentity& station,
                                      std::string_view contactLocator, std::int32_t utc) {
  if (book.empty()) return {QString::fromUtf8("нет данных о странах")};
  const CallInfo info = book.resolve(call);
  const CountryEntity* entity = book.entityOf(info);
  if (!entity) return {QString::fromUtf8("страна не определена")};
  QString first = entityName(*entity);
  if (!info.continent.empty()) first += QStringLiteral(", ") + fromUtf8(info.continent);
  if (info.cqZone > 0) first += QStringLiteral(", CQ %1").arg(info.cqZone);
  if (info.ituZone > 0) first += QStringLiteral(", ITU %1").arg(info.ituZone);

  QStringList second;
  // From the station's locator to the contact's own, or else to the entity's centre.
  if (const auto from = locatorCentre(station.locator)) {
    const GeoPoint to =
        locatorCentre(contactLocator).value_or(GeoPoint{entity->latitude, entity->longitude});
    const GeoPath path = greatCircle(*from, to);
    second << QString::fromUtf8("%1 км").arg(std::lround(path.kilometres))
           << QString::fromUtf8("%1°").arg(std::lround(path.bearing) % 360);
  }
  if (isValidTime(utc)) {
    const std::int32_t there =
        wrapTime(utc, std::llround(entity->utcOffset * static_cast<double>(kTimePerHour)));
    second << QString::fromUtf8("местное время %1").arg(formatContactTime(there));
  }
  QStringList lines{first};
  if (!second.isEmpty()) lines << second.join(QStringLiteral(", "));
  return lines;
}

void CallInfoStrip::show(const QString& call, double mhz, std::string_view mode) {
  const std::string typed = call.trimmed().toUpper().toStdString();
  if (typed.empty()) {
    m_label->clear();
    return;
  }
  QStringList lines =
      placeLines(*sharedCountryBook(), typed, m_station, m_contactLocator, utcNow());
  (void)mhz;
  (void)mode;
  m_label->setText(lines.join(QLatin1Char('\n')));
}

QString CallInfoStrip::text() const {
  return m_label->text();
}

}  // namespace jurnal
