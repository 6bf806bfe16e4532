// One run of a journal report over a thread's JURNAL: the selection walked in key order, the
// progress percentage of the current contact, the detail band printed per contact and the
// pages that result. The procedure drives it under a progress window; jurnal-cli and the
// tests drive the same run without windows.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/files/jurnalwalk.h"
#include "platform/processmanager.h"
#include "platform/progressestimator.h"
#include "platform/recordsource.h"
#include "platform/report/reportengine.h"
#include "reports/reportdefinition.h"

namespace jurnal {

class ThreadFiles;

class ReportRun final : public RecordSource {
 public:
  // Takes the selection from the globals now. `files` must have JURNAL open for the run.
  ReportRun(const ReportDefinition& definition, ThreadFiles& files);
  ~ReportRun() override;

  // Gives the process manager this run's source, step and percentage.
  void attach(ProcessManager& manager);

  // RecordSource: counts the selection, sets the estimator's limits from its first and last
  // contact and walks it, each contact landing in the thread's JURNAL buffer.
  bool rewind() override;
  Read next() override;

  // Prints the detail band of the current contact.
  bool step();
  // The share of the selection read, 1..100; a selection of one contact: the estimator over
  // the key's field (50 for the number keys).
  int percentage() const;
  // Ends the last page; then the pages are complete.
  void finish();
  void discard() { m_engine.discard(); }
  // The report's feed for this run (null for a report of one detail per contact).
  ReportFeed* feed() const { return m_feed.get(); }

  const JurSelection& selection() const { return m_selection; }
  const ReportEngine& engine() const { return m_engine; }
  std::vector<ReportPage> takePages();
  double pointsTotal() const { return m_state.pointsTotal; }

 private:
  const ReportDefinition& m_definition;
  ThreadFiles& m_files;
  JurSelection m_selection;
  ProgressEstimator m_estimator;
  ReportEngine m_engine;
  ReportBandState m_state;
  JurnalWalk m_walk;
  std::unique_ptr<ReportFeed> m_feed;
  qint64 m_total = 0;  // contacts in the selection, counted when the walk starts
  qint64 m_read = 0;   // contacts read so far
};

struct HeadlessReport {
  ProcessManager::Outcome outcome = ProcessManager::Outcome::NoRecords;
  std::vector<ReportPage> pages;
  qint64 records = 0;  // contacts walked; of a report with a feed, the contacts it printed
};

// Runs a report to its pages without any window, in the same slices and with the same code
// as on screen. JURNAL is opened and closed for the run through its file manager. `progress`
// hears the percentage whenever it changes. A walk that printed nothing (a feed that took no
// contact) ends as NoRecords.
HeadlessReport runReportHeadless(const ReportDefinition& definition, ThreadFiles& files,
                                 const std::function<void(int)>& progress = {});

}  // namespace jurnal
