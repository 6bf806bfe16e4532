// The stores the journal window's tests run on, named by each test program: the data folder's
// log (the browse tests), the club's server log read and written straight over libpq (the
// server-link tests, on a cluster of their own). One suite, the window unchanged on each.
#pragma once

#include <string>
#include <vector>

namespace jurnal::test {

std::vector<std::string> journalStores();
// Puts the store `name` in force for the contact log of every thread that opens it from now on;
// false with `why` where it cannot be had here (the suite then skips with that reason).
bool useJournalStore(const std::string& name, std::string& why);
// Back to the data folder's log.
void resetJournalStore();

}  // namespace jurnal::test
