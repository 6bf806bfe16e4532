// getdate, 141 x 50 dialog units, centred: two date entries for GLO:DATE and GLO:DATE2.
#include "reports/getdate.h"

#include <QLineEdit>
#include <QRegularExpression>

#include "core/daytime.h"
#include "core/settings/globals.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"
#include "reports/getdate.window.h"

namespace jurnal {

GetDate::GetDate(ContextPtr context)
    : ReportDialog(name::getdate, name::PrintJurIndex, std::move(context)) {
  setCentered(true);
}

// The procedure and report names come from the caller, but the window section stays getdate.
GetDate::GetDate(ContextPtr context, const QString& name, const QString& reportName)
    : ReportDialog(name, reportName, std::move(context)) {
  setCentered(true);
  setSectionName(name::getdate);
}

QString GetDate::formatEntry(std::int32_t date, bool emptyWhenZero) {
  const auto cal = calendarFromDate(date);
  // A date that calendarFromDate cannot turn into day, month and year is treated as no date.
  if (!cal) return emptyWhenZero ? QString() : QStringLiteral("  /  /    ");
  // The day is blank-padded and the month zero-padded, so 1 March 2004 gives " 1/03/2004".
  return QStringLiteral("%1/%2/%3")
      .arg(cal->day, 2, 10, QLatin1Char(' '))
      .arg(cal->month, 2, 10, QLatin1Char('0'))
      .arg(cal->year, 4, 10, QLatin1Char('0'));
}

std::optional<std::int32_t> GetDate::parseEntry(const QString& text) {
  static const QRegularExpression kDigits(QStringLiteral("\\d+"));
  QStringList parts;
  // Every run of digits becomes one part, so any non-digit text separates them.
  for (auto it = kDigits.globalMatch(text); it.hasNext();) parts << it.next().captured();
  if (parts.isEmpty()) {
    // Blank, or the separators alone: no date.
    static const QRegularExpression kSeparators(QStringLiteral("^[\\s/.\\-]*$"));
    if (kSeparators.match(text).hasMatch()) return 0;
    return std::nullopt;
  }
  // A single run of eight digits is read as ddmmyyyy: "01032004" becomes 01, 03, 2004.
  if (parts.size() == 1 && parts[0].size() == 8) {
    parts = {parts[0].left(2), parts[0].mid(2, 2), parts[0].mid(4)};
  }
  if (parts.size() != 3) return std::nullopt;
  const int day = parts[0].toInt();
  const int month = parts[1].toInt();
  int year = parts[2].toInt();
  // A year of one or two digits is placed in 1950..2049: "04" gives 2004, "75" gives 1975. A
  // three-digit year, or one of five or more digits, is rejected.
  if (parts[2].size() <= 2)
    year += year < 50 ? 2000 : 1900;
  else if (parts[2].size() != 4)
    return std::nullopt;
  const std::int32_t date = dateFromCalendar(year, month, day);
  const auto back = calendarFromDate(date);
  // Converting back and comparing rejects dates that do not exist: for 31/02/2004 the day and
  // month read back do not match, or nothing is read back, so the result is nullopt.
  if (!back || back->day != day || back->month != month || back->year != year) return std::nullopt;
  return date;
}

QWidget* GetDate::createWindow() {
  // The layout is a local; the entry pointers stay valid after it goes, because the window owns
  // the widgets.
  const WindowLayout layout(windows::getdate::kTable);
  const Globals& g = globals();
  m_start = layout.get<QLineEdit>("GLO:DATE");
  // A zero start date shows its separators, while a zero end date shows an empty entry.
  m_start->setText(formatEntry(g.date, false));
  m_end = layout.get<QLineEdit>("GLO:DATE2");
  m_end->setText(formatEntry(g.date2, true));
  connect(m_start, &QLineEdit::editingFinished, this,
          [this] { storeEntry(m_start, globals().date, false); });
  connect(m_end, &QLineEdit::editingFinished, this,
          [this] { storeEntry(m_end, globals().date2, true); });
  return wireWindow(layout, {m_start, m_end}, {m_start, m_end});
}

void GetDate::storeEntry(QLineEdit* entry, std::int32_t& global, bool emptyWhenZero) {
  if (!entry) return;
  // A text that is no date leaves the global as it was; the entry shows it again.
  if (const auto date = parseEntry(entry->text())) global = *date;
  // The entry is rewritten in the canonical form, so "1.3.04" becomes " 1/03/2004"; setText runs
  // only when the text differs.
  const QString shown = formatEntry(global, emptyWhenZero);
  if (entry->text() != shown) entry->setText(shown);
}

void GetDate::storeEntries() {
  storeEntry(m_start, globals().date, false);
  storeEntry(m_end, globals().date2, true);
}

}  // namespace jurnal
