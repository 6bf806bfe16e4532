// One run of the ADIF export over a thread's JURNAL: the contacts of a date range (or all) in
// date order, each with its kept fields, written as ADI or ADX records, the percentage
// estimated on the date between the first and the last contact of the range. AdifVyvod drives
// it under the progress window; jurnal-cli drives the same run without windows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/adif/adifcontact.h"
#include "core/adif/adiffilereader.h"
#include "core/adif/adifrecord.h"
#include "exchange/exportrunbase.h"
#include "platform/processmanager.h"

namespace jurnal {

class ThreadFiles;

struct AdifExportSettings {
  std::string path;
  AdifForm form = AdifForm::Adi;
  std::int32_t from = 0;    // first day of the range; 0: from the first contact
  std::int32_t to = 0;      // last day; 0: to the last contact
  std::string defaultMode;  // MODE of contacts that have none and no telling reports
  StationIdentity station;  // section "Station": written with every contact
};

class AdifExportRun final : public ExportRunBase {
 public:
  // `files` must have JURNAL open for the run.
  AdifExportRun(ThreadFiles& files, AdifExportSettings settings);
  ~AdifExportRun() override;

  // RecordSource: takes the file exclusively, empties it and writes the header (false, with
  // openError() set, when it cannot be taken), then starts the walk over the range.
  bool rewind() override;

  // Writes the record of the current contact; false stops the run (writeError() says why).
  bool step() override;
  // Ends the file (ADX: its closing elements) and releases it; false when the last lines failed.
  bool finish();

  std::uint64_t written() const { return m_written; }
  // ADI: contacts written whose Cyrillic (any text beyond ASCII) went as its transliteration.
  std::uint64_t transliterated() const { return m_transliterated; }
  const AdifExportSettings& settings() const { return m_settings; }

 private:
  AdifExportSettings m_settings;
  AdifExportOptions m_options;
  bool m_withExtras = false;
  AdifRecord m_kept, m_record;
  std::string m_line;
  std::uint64_t m_written = 0;
  std::uint64_t m_transliterated = 0;
};

struct AdifExportResult {
  ProcessManager::Outcome outcome = ProcessManager::Outcome::NoRecords;
  std::uint64_t written = 0;
  std::uint64_t transliterated = 0;  // ADI: contacts whose Cyrillic went as its transliteration
  std::string error;                 // empty when the run succeeded or there was no contact
};

// The whole export without windows, in the same slices and with the same code as on screen.
AdifExportResult runAdifExportHeadless(ThreadFiles& files, const AdifExportSettings& settings,
                                       const std::function<void(int)>& progress = {});

}  // namespace jurnal
