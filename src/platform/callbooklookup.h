// What the windows ask of the callbook: a call's name, town and locator. The callbook feature
// installs the one lookup at start; windows find it here (none installed: no lookups) and never
// wait for it: an answer kept from earlier comes back at once, a fetched one later by signal.
#pragma once

#include <optional>

#include <QObject>
#include <QString>

#include "core/callbook/callbookentry.h"

namespace jurnal {

class CallbookLookup : public QObject {
  Q_OBJECT
 public:
  // The installed lookup, or null.
  static CallbookLookup* installed();
  // `lookup` stays owned by the caller, who installs null before it goes.
  static void install(CallbookLookup* lookup);

  // The answer kept for the base call of `call`, when there is one; unless it is fresh, the
  // service is asked too and `answered` or `failed` follows. Calls asked earlier and not yet
  // sent are dropped: only the latest one is wanted.
  virtual std::optional<CallbookEntry> lookup(const QString& call) = 0;

 signals:
  // `entry.call` is the base call asked for.
  void answered(const jurnal::CallbookEntry& entry);
  // One line for the information strip.
  void failed(const QString& baseCall, const QString& text);
};

}  // namespace jurnal
