// The export run: exclusive open, walk in date order, one line per contact.
#include "exchange/exportrun.h"

#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"

namespace jurnal {

ExportRun::ExportRun(ThreadFiles& files, std::string path)
    : m_files(files), m_path(std::move(path)) {}

ExportRun::~ExportRun() = default;

void ExportRun::attach(ProcessManager& manager) {
  attachRun(manager, *this);
}

bool ExportRun::rewind() {
  m_walk.reset();
  m_openError = m_writeError = 0;
  m_readError.clear();
  JurnalFile* file = m_files.jurnalFile();
  if (!file) return false;
  // The file is emptied once per run, before the first line, even when the log is empty.
  if (!m_writer.open(m_path)) {
    m_openError = m_writer.error();
    return false;
  }
  const JurSelection all{JurKey::Index, {}, {}, {}};
  const auto first = file->first(all);
  const auto last = file->last(all);
  m_estimator.setLimits(first ? static_cast<double>(first->rec.date) : 0.0,
                        last ? static_cast<double>(last->rec.date) : 0.0);
  return m_walk.start(m_files, all);
}

RecordSource::Read ExportRun::next() {
  const Read read = readFrom(m_walk);
  if (read == Read::Error) m_readError = m_walk.error();
  return read;
}

bool ExportRun::step() {
  if (m_writer.write(m_files.jurnal)) return true;
  m_writeError = m_writer.error();
  return false;
}

int ExportRun::percentage() const {
  return m_estimator.percentage(static_cast<double>(m_files.jurnal.date));
}

bool ExportRun::finish() {
  m_walk.reset();
  if (!m_writer.isOpen()) return m_writeError == 0;
  if (!m_writer.close() && m_writeError == 0) m_writeError = m_writer.error();
  return m_writeError == 0;
}

ExportResult runExportHeadless(ThreadFiles& files, const std::function<void(int)>& progress,
                               const std::string& path) {
  ExportResult result;
  const std::string target = path.empty() ? exchangeFilePath() : path;
  const bool opened = withJurnalOpen(files, result.error, [&] {
    ExportRun run(files, target);
    ProcessManager manager;
    run.attach(manager);
    runToEnd(manager, progress);
    const bool written = run.finish();
    result.outcome = manager.outcome();
    result.lines = run.linesWritten();
    result.error = exportRunError(target, run.openError(), written, run.writeError(),
                                  run.readError(), result.outcome);
  });
  if (!opened) result.outcome = ProcessManager::Outcome::Failed;
  return result;
}

}  // namespace jurnal
