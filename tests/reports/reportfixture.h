// A scratch log for the report tests: contacts written into the contact log's store in force
// (JURNAL.db in the working directory, or a server log), and helpers that read back what the
// pages show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/daytime.h"
#include "core/records.h"
#include "platform/report/reportengine.h"
#include "support/testcontact.h"
#include "support/testsupport.h"

namespace jurnal::test {

// The day number of a calendar date, short for the tables of contacts.
inline std::int32_t d(int y, int m, int day) {
  return dateFromCalendar(y, m, day);
}

// Adds the contacts to JURNAL (in one transaction in the working directory's log); a contact
// without reports gets 59/59, as the form would have saved it.
void addContacts(const std::vector<Contact>& contacts);

// The texts drawn on a page, in drawing order.
QStringList pageTexts(const ReportPage& page);
// The texts drawn inside the body area between header and footer (the detail values).
QStringList bodyTexts(const std::vector<ReportPage>& pages, const ReportLayout& layout);

}  // namespace jurnal::test
