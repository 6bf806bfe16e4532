// The contact form's information strip: as the callsign is typed, the entity it belongs to (in
// Russian), continent and CQ/ITU zones, distance and bearing from the station's own locator,
// the local time there, and the call's status against the log (new one, worked, confirmed).
// Everything it shows is a lookup in the shared country book and a few index reads of the
// log, so it is refreshed on every keystroke; it never waits for the country file, which is
// read in the background ("нет данных о странах" until there is one).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <QObject>
#include <QString>
#include <QStringList>

#include "core/settings/stationsettings.h"

class QLabel;

namespace jurnal {

class CountryBook;
class JurnalStore;
class WorkedStatus;

class CallInfoStrip final : public QObject {
  Q_OBJECT
 public:
  // `label` shows the lines; `file` is the form's open log (null: no status line).
  CallInfoStrip(QLabel* label, JurnalStore* file, StationIdentity station);
  ~CallInfoStrip() override;

  // The other station's locator kept with the contact (its GRIDSQUARE); "" when none.
  void setContactLocator(const std::string& locator) { m_contactLocator = locator; }
  // The stored contact the form shows or changes (0: a new one): the status does not count it
  // as an earlier contact of its own callsign or entity.
  void setShownContact(std::int64_t id);
  // One more line under the others (the callbook's error); "" removes it. Shown again as is.
  void setNote(const QString& note);
  // The strip for `call` worked on `mhz` (0: no band) in the ADIF `mode` ("" when unknown).
  void show(const QString& call, double mhz, std::string_view mode);
  QString text() const;

  // The lines for `call` from `book` alone (no status), `utc` the time number of now in UTC.
  static QStringList placeLines(const CountryBook& book, std::string_view call,
                                const StationIdentity& station, std::string_view contactLocator,
                                std::int32_t utc);

 private:
  QLabel* m_label;
  StationIdentity m_station;
  std::string m_contactLocator;
  // What was last asked for, shown again once the country file has been read.
  QString m_call;
  double m_mhz = 0;
  std::string m_mode;
  QString m_note;
  bool m_waiting = false;
  std::unique_ptr<WorkedStatus> m_status;
};

// The time number of now in UTC: the local clock corrected by the operator's UTC offset
// (Glo:UTSEDIT), as a new contact's time is filled in.
std::int32_t utcNow();

}  // namespace jurnal
