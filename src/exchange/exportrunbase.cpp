// The export runs' shared part: open for writing, the walk in date order, its estimate, close.
#include "exchange/exportrunbase.h"

#include "core/files/jurnalstore.h"
#include "core/files/threadfiles.h"
#include "exchange/exchangerun.h"

namespace jurnal {

ExportRunBase::ExportRunBase(ThreadFiles& files) : m_files(files) {}

ExportRunBase::~ExportRunBase() = default;

void ExportRunBase::attach(ProcessManager& manager) {
  attachRun(manager, *this);
}

RecordSource::Read ExportRunBase::next() {
  const Read read = readFrom(m_walk);
  if (read == Read::Error) m_readError = m_walk.error().text();
  return read;
}

bool ExportRunBase::readFailed(const JurnalStore& file, std::uint64_t before) {
  if (file.readErrorCount() == before) return false;
  m_readError = file.lastReadError().text();
  return true;
}

int ExportRunBase::percentage() const {
  return m_estimator.percentage(static_cast<double>(m_files.jurnal.date));
}

JurnalStore* ExportRunBase::openForWriting(const std::string& path) {
  m_walk.reset();
  m_openError = m_writeError = Result();
  m_readError.clear();
  JurnalStore* file = m_files.jurnalStore();
  if (!file) return nullptr;
  if (m_openError = m_writer.open(path); !m_openError) return nullptr;
  return file;
}

bool ExportRunBase::startWalk(JurnalStore& file, const JurSelection& range) {
  const auto first = file.first(range);
  const auto last = file.last(range);
  m_estimator.setLimits(first ? static_cast<double>(first->rec.date) : 0.0,
                        last ? static_cast<double>(last->rec.date) : 0.0);
  return m_walk.start(m_files, range);
}

bool ExportRunBase::writeLine(const std::string& line) {
  m_writeError = m_writer.writeLine(line);
  return m_writeError.ok();
}

bool ExportRunBase::stopWalk() {
  m_walk.reset();
  return m_writer.isOpen() && m_writeError.ok();
}

bool ExportRunBase::closeFile() {
  if (m_writer.isOpen()) {
    if (Result closed = m_writer.close(); !closed && m_writeError.ok()) m_writeError = closed;
  }
  return m_writeError.ok();
}

}  // namespace jurnal
