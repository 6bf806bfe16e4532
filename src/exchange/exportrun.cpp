// The export run: exclusive open, walk in date order, one line per contact.
#include "exchange/exportrun.h"

#include "core/files/filemanager.h"
#include "core/files/jurnalstore.h"
#include "core/files/threadfiles.h"

namespace jurnal {

ExportRun::ExportRun(ThreadFiles& files, std::string path)
    : ExportRunBase(files), m_path(std::move(path)) {}

ExportRun::~ExportRun() = default;

bool ExportRun::rewind() {
  JurnalStore* file = openForWriting(m_path);
  return file && startWalk(*file, JurSelection{JurKey::Index, {}, {}, {}});
}

bool ExportRun::step() {
  m_writeError = m_writer.write(m_files.jurnal);
  return m_writeError.ok();
}

bool ExportRun::finish() {
  stopWalk();
  return closeFile();
}

ExportResult runExportHeadless(ThreadFiles& files, const std::function<void(int)>& progress,
                               const std::string& path) {
  ExportResult result;
  const std::string target = path.empty() ? exchangeFilePath() : path;
  result.outcome = runExportToEnd<ExportRun>(
      files, target, progress, result.error,
      [&result](const ExportRun& run) { result.lines = run.linesWritten(); }, target);
  return result;
}

}  // namespace jurnal
