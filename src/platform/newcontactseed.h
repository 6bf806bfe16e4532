// What a window that opens the contact form for a new contact wants on it beyond the usual
// defaults: the DX spots window hands over the spotted callsign, its frequency and the mode the
// rig was tuned to. The form takes the seed when it opens for an insert, once; any other
// opening finds none.
#pragma once

#include <optional>

#include <QString>

namespace jurnal {

struct NewContactSeed {
  QString callsign;  // upper case
  double mhz = 0;    // the frequency as a contact keeps it, MHz
  QString rigMode;   // the rig library's mode the rig was tuned to ("" none)

  // Left for the next contact form that opens for an insert (one seed at a time).
  static void offer(NewContactSeed seed);
  // The seed offered and not taken yet; empty afterwards.
  static std::optional<NewContactSeed> take();
  // Forgets a seed no form took (the form could not open).
  static void withdraw();
};

}  // namespace jurnal
