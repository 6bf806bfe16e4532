// A report run: selection walk, progress basis, detail printing and the running points total.
#include "reports/reportrun.h"

#include <algorithm>

#include <QString>

#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/text/win1251.h"
#include "platform/errormanager.h"

namespace jurnal {

namespace {

// The progress field of a contact: the key's field, texts upper-cased.
double numericProgress(JurKey key, const JurnalRecord& rec) {
  return key == JurKey::Band ? rec.band : static_cast<double>(rec.date);
}

std::string textProgress(JurKey key, const JurnalRecord& rec) {
  return upperCp1251(key == JurKey::Diplom ? fieldText(rec.diplom) : fieldText(rec.radio));
}

}  // namespace

ReportRun::ReportRun(const ReportDefinition& definition, ThreadFiles& files)
    : m_definition(definition),
      m_files(files),
      m_selection(definition.selection ? definition.selection()
                                       : JurSelection{definition.key, {}, {}, {}}),
      m_estimator(definition.estimator),
      m_engine(definition.layout) {
  m_engine.setHeaderValues([this](int page) {
    m_state.page = page;
    return m_definition.headerValues ? m_definition.headerValues(m_state) : QStringList();
  });
  m_engine.setFooterValues([this](int page) {
    m_state.page = page;
    return m_definition.footerValues ? m_definition.footerValues(m_state) : QStringList();
  });
}

ReportRun::~ReportRun() = default;

void ReportRun::attach(ProcessManager& manager) {
  manager.setSource(this);
  manager.setStep([this] { return step(); });
  manager.setPercentage([this] { return percentage(); });
}

bool ReportRun::rewind() {
  m_walk.reset();
  m_engine.discard();
  m_state = {};
  m_feed = m_definition.feed ? m_definition.feed() : nullptr;
  JurnalStore* file = m_files.jurnalStore();
  if (!file) return false;
  const auto first = file->first(m_selection);
  const auto last = file->last(m_selection);
  if (m_definition.estimator == ProgressEstimator::Kind::Numeric) {
    // An empty selection: the lowest and highest values; nothing is estimated then anyway.
    m_estimator.setLimits(first ? numericProgress(m_selection.key, first->rec) : 0.0,
                          last ? numericProgress(m_selection.key, last->rec) : 0.0);
  } else {
    m_estimator.setLimits(first ? textProgress(m_selection.key, first->rec) : std::string(),
                          last ? textProgress(m_selection.key, last->rec) : std::string("\xFF"));
  }
  m_read = 0;
  m_total = 0;
  if (auto scan = file->scan(m_selection)) m_total = scan->count().value_or(0);
  return m_walk.start(m_files, m_selection);
}

RecordSource::Read ReportRun::next() {
  const Read read = readFrom(m_walk);
  if (read == Read::Record) ++m_read;
  if (read == Read::Error)
    ErrorManager::instance().notice(MessageCode::JurnalReadError,
                                    {QString::fromStdString(m_walk.error().text())});
  return read;
}

bool ReportRun::step() {
  const JurnalRecord& rec = m_files.jurnal;
  if (m_feed) {
    m_feed->add(m_files, m_walk.id(), m_engine);
    return true;
  }
  m_engine.printDetail(detailValues(rec));
  m_state.pointsTotal += rec.bonus;
  return true;
}

int ReportRun::percentage() const {
  // The share of the selection read. The key's values are spread far too unevenly for a scale
  // of them to move (nine contacts in ten lie below 30 MHz in a log that reaches 1296 MHz, and
  // every contact of a callsign report has the same callsign). A lone contact, or a count that
  // failed, keeps the scale of the key's value, which puts a single value half way.
  if (m_total > 1) return std::max(1, ProcessManager::percentOf(m_read, m_total));
  const JurnalRecord& rec = m_files.jurnal;
  if (m_definition.estimator == ProgressEstimator::Kind::Numeric)
    return m_estimator.percentage(numericProgress(m_selection.key, rec));
  return m_estimator.percentage(textProgress(m_selection.key, rec));
}

void ReportRun::finish() {
  if (m_feed) m_feed->flush(m_engine);
  m_engine.endPage();
}

std::vector<ReportPage> ReportRun::takePages() {
  return m_engine.takePages();
}

HeadlessReport runReportHeadless(const ReportDefinition& definition, ThreadFiles& files,
                                 const std::function<void(int)>& progress) {
  HeadlessReport result;
  FileManager& jurnal = FileManager::jurnal();
  if (!jurnal.open(files)) {
    result.outcome = ProcessManager::Outcome::Failed;
    return result;
  }
  {
    ReportRun run(definition, files);
    ProcessManager manager;
    run.attach(manager);
    if (progress) QObject::connect(&manager, &ProcessManager::progressChanged, progress);
    if (manager.start()) {
      while (manager.running()) manager.runSlice();
    }
    result.outcome = manager.outcome();
    result.records = manager.recordsProcessed();
    if (result.outcome == ProcessManager::Outcome::Completed) {
      run.finish();
      if (run.feed()) result.records = run.feed()->contactsPrinted();
      result.pages = run.takePages();
      if (result.pages.empty()) result.outcome = ProcessManager::Outcome::NoRecords;
    }
  }
  jurnal.close(files);
  return result;
}

}  // namespace jurnal
