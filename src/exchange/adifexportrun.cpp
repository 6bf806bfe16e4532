// The ADIF export run: range walk in date order, a record per contact with its kept fields.
#include "exchange/adifexportrun.h"

#include <string>

#include "core/adif/adifplace.h"
#include "core/adif/adifwriter.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalstore.h"
#include "core/files/threadfiles.h"
#include "exchange/exchangerun.h"
#include "version.h"

namespace jurnal {
namespace {

// `line` emptied and holding `part` in the file's form: written by `adi`, or by `adx` for ADX.
template <typename Part>
const std::string& inForm(std::string& line, bool adx, const Part& part,
                          void (*adi)(std::string&, const Part&),
                          void (*adxForm)(std::string&, const Part&)) {
  // The buffer is shared by every line of the run, so clearing it keeps the last record out of the
  // next one.
  line.clear();
  (adx ? adxForm : adi)(line, part);
  // The same buffer comes back, so the caller can hand it straight to writeLine.
  return line;
}

}  // namespace

AdifExportRun::AdifExportRun(ThreadFiles& files, AdifExportSettings settings)
    : ExportRunBase(files), m_settings(std::move(settings)) {
  // Both the header and each record are written as ADX or ADI according to this flag.
  m_options.adx = m_settings.form == AdifForm::Adx;
  m_options.defaultMode = m_settings.defaultMode;
  m_options.station = m_settings.station;
}

AdifExportRun::~AdifExportRun() {
  // Ends and releases the file even when the run is dropped without its own finish.
  finish();
}

bool AdifExportRun::rewind() {
  // Counters start again from zero so the run can be rewound.
  m_written = 0;
  m_transliterated = 0;
  JurnalStore* file = openForWriting(m_settings.path);
  if (!file) return false;
  const AdifHeader header{JURNAL_VERSION, adifTimestampNow()};
  if (!writeLine(inForm(m_line, m_options.adx, header, appendAdiHeader, appendAdxHeader)))
    return false;
  // A bound left unset is open. For example, from 0 and to X walks from the first contact up to
  // day X.
  JurSelection range{JurKey::Index, {}, {}, {}};
  if (m_settings.from != 0) range.low = KeyValue{std::int64_t{m_settings.from}};
  if (m_settings.to != 0) range.high = KeyValue{std::int64_t{m_settings.to}};
  // Kept fields are read per contact only when the store keeps any.
  m_withExtras = file->keepsFields();
  return startWalk(*file, range);
}

bool AdifExportRun::step() {
  JurnalStore* file = m_files.jurnalStore();
  // The store's read-error count before this contact's reads, against which readFailed judges
  // them.
  const std::uint64_t failures = file ? file->readErrorCount() : 0;
  // Emptied first, so a contact without kept fields never carries the previous contact's fields.
  m_kept.clear();
  if (m_withExtras && file) file->keptFields(m_walk.id(), m_kept);
  contactToAdif(m_files.jurnal, m_kept, m_options, m_record);
  if (file) {
    const std::optional<ContactPlace> place = file->place(m_walk.id());
    putAdifPlace(place ? &*place : nullptr, file->countryBook(), m_options.adx, m_record);
    // A contact is not written short of the fields or the place its log could not give.
    if (readFailed(*file, failures)) return false;
  }
  if (!writeLine(inForm(m_line, m_options.adx, m_record, appendAdiRecord, appendAdxRecord)))
    return false;
  ++m_written;
  // Only ADI counts transliterations; ADX takes the text as it is.
  if (!m_options.adx && adiTransliterates(m_files.jurnal, m_kept)) ++m_transliterated;
  return true;
}

bool AdifExportRun::finish() {
  // Only ADX gets a trailer, and only when stopWalk says the walk was running.
  if (stopWalk() && m_options.adx) {
    m_line.clear();
    appendAdxTrailer(m_line);
    writeLine(m_line);
  }
  return closeFile();
}

AdifExportResult runAdifExportHeadless(ThreadFiles& files, const AdifExportSettings& settings,
                                       const std::function<void(int)>& progress) {
  AdifExportResult result;
  result.outcome = runExportToEnd<AdifExportRun>(
      files, settings.path, progress, result.error,
      [&result](const AdifExportRun& run) {
        // The run's counts are copied into the result by this callback.
        result.written = run.written();
        result.transliterated = run.transliterated();
      },
      settings);
  return result;
}

}  // namespace jurnal
