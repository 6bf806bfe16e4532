// QSL labels: which contacts are chosen, how they are gathered into labels and what a label
// says, and the marking of the printed contacts' cards as sent.
#include "reports/qsllabelfeed.h"

#include <algorithm>

#include "core/adif/adifcontact.h"
#include "core/daytime.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/messages.h"
#include "core/text/win1251.h"
#include "platform/errormanager.h"
#include "platform/report/reportengine.h"

namespace jurnal {
namespace {

QString fromCp1251(std::string_view text) {
  return QString::fromStdString(cp1251ToUtf8(text));
}

// An extra field as a label shows it: upper case, no blanks at either end.
QString keptText(JurnalFile& file, std::int64_t id, const char* name) {
  return QString::fromStdString(file.extras().get(id, name)).trimmed().toUpper();
}

QString labelDate(std::int32_t date) {
  const auto cal = calendarFromDate(date);
  if (!cal) return {};
  return QStringLiteral("%1.%2.%3")
      .arg(cal->day, 2, 10, QLatin1Char('0'))
      .arg(cal->month, 2, 10, QLatin1Char('0'))
      .arg(cal->year, 4, 10, QLatin1Char('0'));
}

QString labelTime(std::int32_t uts) {
  const auto clock = clockFromTime(uts);
  if (!clock) return {};
  return QStringLiteral("%1:%2")
      .arg(clock->hour, 2, 10, QLatin1Char('0'))
      .arg(clock->minute, 2, 10, QLatin1Char('0'));
}

QString labelMegahertz(double band) {
  // Kilohertz are what a card shows; the text does not follow the locale (no decimal comma).
  return band > 0 ? QString::number(band, 'f', 3) : QString();
}

bool flagSet(const char (&flag)[1]) {
  return !fieldText(flag).empty();
}

}  // namespace

QslLabelFeed::QslLabelFeed(QslLabelRequest request) : m_request(std::move(request)) {}

bool QslLabelFeed::chosen(const JurnalRecord& rec) const {
  switch (m_request.choice) {
    case QslLabelRequest::Choice::Unsent:
      return !flagSet(rec.qlsSend);
    case QslLabelRequest::Choice::Period:
      return (m_request.from == 0 || rec.date >= m_request.from) &&
             (m_request.to == 0 || rec.date <= m_request.to);
    case QslLabelRequest::Choice::Callsign:
      // The walk reads that callsign alone.
      return true;
  }
  return false;
}

void QslLabelFeed::add(ThreadFiles& files, std::int64_t id, ReportEngine& engine) {
  const JurnalRecord& rec = files.jurnal;
  if (!chosen(rec)) return;
  JurnalFile* file = files.jurnalFile();
  if (!file) return;
  // The walk's key order: upper case, trailing blanks ignored; a new callsign ends the last.
  std::string call = upperCp1251(fieldText(rec.radio));
  if (call != m_callsign) {
    printGroups(engine);
    m_callsign = std::move(call);
    m_shownCall = fromCp1251(m_callsign);
  }
  Line line{id,
            rec.date,
            rec.uts,
            rec.band,
            {},
            fromCp1251(fieldText(rec.rss)).trimmed(),
            flagSet(rec.qslRes)};
  line.mode = keptText(*file, id, "SUBMODE");
  if (line.mode.isEmpty()) line.mode = keptText(*file, id, "MODE");
  if (line.mode.isEmpty()) line.mode = QString::fromLatin1(modeFromReports(rec, {}));
  const QString via = keptText(*file, id, "QSL_VIA");
  auto group = std::find_if(m_groups.begin(), m_groups.end(),
                            [&via](const Group& g) { return g.via == via; });
  if (group == m_groups.end()) group = m_groups.insert(m_groups.end(), Group{via, {}});
  group->lines.push_back(std::move(line));
}

void QslLabelFeed::printGroups(ReportEngine& engine) {
  for (Group& group : m_groups) {
    std::stable_sort(group.lines.begin(), group.lines.end(), [](const Line& a, const Line& b) {
      return a.date != b.date ? a.date < b.date : a.uts < b.uts;
    });
    for (std::size_t first = 0; first < group.lines.size(); first += QslLabelSheet::kRowsPerLabel)
      printLabel(engine, group, first);
  }
  m_groups.clear();
}

void QslLabelFeed::printLabel(ReportEngine& engine, const Group& group, std::size_t first) {
  const std::size_t end = std::min(group.lines.size(), first + QslLabelSheet::kRowsPerLabel);
  QString to = QStringLiteral("To: ") + m_shownCall;
  if (!group.via.isEmpty()) to += QStringLiteral(" via ") + group.via;
  m_row << to
        << (m_request.ownCall.isEmpty() ? QString() : QStringLiteral("From: ") + m_request.ownCall);
  m_row << QStringLiteral("Date") << QStringLiteral("UTC") << QStringLiteral("MHz")
        << QStringLiteral("Mode") << QStringLiteral("RST");
  bool received = false;
  for (std::size_t i = first; i < first + QslLabelSheet::kRowsPerLabel; ++i) {
    if (i >= end) {
      for (int c = 0; c < QslLabelSheet::kColumnsPerRow; ++c) m_row << QString();
      continue;
    }
    const Line& line = group.lines[i];
    m_row << labelDate(line.date) << labelTime(line.uts) << labelMegahertz(line.band) << line.mode
          << line.rst;
    received = received || line.received;
    m_contacts.push_back(line.id);
  }
  // The other station's card is here: this one answers it; otherwise it asks for one.
  m_row << (received ? QStringLiteral("TNX QSL") : QStringLiteral("PSE QSL TNX"));
  ++m_labels;
  if (++m_rowLabels == m_request.sheet.columns()) {
    engine.printDetail(m_row);
    m_row.clear();
    m_rowLabels = 0;
  }
}

void QslLabelFeed::flush(ReportEngine& engine) {
  printGroups(engine);
  m_callsign.clear();
  if (m_rowLabels > 0) {
    // The rest of the last row stays blank: empty values draw nothing.
    const qsizetype values = qsizetype{m_request.sheet.columns()} * QslLabelSheet::kValuesPerLabel;
    while (m_row.size() < values) m_row << QString();
    engine.printDetail(m_row);
    m_row.clear();
    m_rowLabels = 0;
  }
}

void QslLabelFeed::printed(ThreadFiles& files) {
  if (m_contacts.empty() || !files.jurnalFile()) return;
  ErrorManager& errors = ErrorManager::instance();
  const MessageText ask = messageText(MessageCode::QslLabelsMarkSent);
  if (!errors.question(QString::fromUtf8(ask.title), QString::fromUtf8(ask.text))) return;
  int skipped = 0;
  std::string error;
  if (!markSent(*files.jurnalFile(), m_contacts, skipped, error)) {
    errors.notice(MessageCode::QslLabelsNotMarked, {QString::fromStdString(error)});
    return;
  }
  if (skipped > 0) {
    errors.notice(MessageCode::QslLabelsSkipped,
                  {QString::number(static_cast<qsizetype>(m_contacts.size()) - skipped),
                   QString::number(skipped)});
  }
}

bool QslLabelFeed::markSent(JurnalFile& file, const std::vector<std::int64_t>& ids, int& skipped,
                            std::string& error) {
  skipped = 0;
  if (Result r = file.begin(); !r) {
    error = r.text();
    return false;
  }
  for (const std::int64_t id : ids) {
    std::optional<JurnalRecord> rec = file.fetch(id);
    if (!rec) {
      ++skipped;
      continue;
    }
    if (flagSet(rec->qlsSend)) continue;
    rec->qlsSend[0] = '#';
    if (Result r = file.update(id, *rec); !r) {
      error = r.text();
      static_cast<void>(file.rollback());
      return false;
    }
  }
  if (Result r = file.commit(); !r) {
    error = r.text();
    static_cast<void>(file.rollback());
    return false;
  }
  return true;
}

}  // namespace jurnal
