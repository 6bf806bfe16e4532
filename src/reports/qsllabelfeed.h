// The QSL labels of one report run. Contacts arrive in callsign order; those the request
// chose are gathered per callsign and QSL manager (a card for a manager must not go on the
// addressee's label), sorted by time and printed five to a label, as many labels as needed.
// Labels fill a sheet row by row, left to right. The run remembers every contact it put on a
// label: after printing, the operator may mark exactly those as sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/records.h"
#include "reports/qsllabelrequest.h"
#include "reports/reportfeed.h"

namespace jurnal {

class JurnalFile;

class QslLabelFeed final : public ReportFeed {
 public:
  explicit QslLabelFeed(QslLabelRequest request);

  void add(ThreadFiles& files, std::int64_t id, ReportEngine& engine) override;
  void flush(ReportEngine& engine) override;
  // Asks «Отметить как отправленные?»; Yes marks the printed contacts' cards sent.
  void printed(ThreadFiles& files) override;
  std::int64_t contactsPrinted() const override {
    return static_cast<std::int64_t>(m_contacts.size());
  }

  // The contacts on the labels so far, in label order.
  const std::vector<std::int64_t>& contacts() const { return m_contacts; }
  int labelCount() const { return m_labels; }

  // Sets JUR:QLS_SEND to "#" on the contacts, in one transaction. Contacts deleted meanwhile
  // are skipped and counted in `skipped`. False (nothing changed) when the log refused.
  static bool markSent(JurnalFile& file, const std::vector<std::int64_t>& ids, int& skipped,
                       std::string& error);

 private:
  struct Line {
    std::int64_t id;
    std::int32_t date, uts;
    double band;
    QString mode, rst;
    bool received;
  };
  struct Group {
    QString via;  // the QSL manager, upper case ("" = none)
    std::vector<Line> lines;
  };

  bool chosen(const JurnalRecord& rec) const;
  void printGroups(ReportEngine& engine);
  void printLabel(ReportEngine& engine, const Group& group, std::size_t first);

  QslLabelRequest m_request;
  std::string m_callsign;  // the callsign being gathered, upper case, Windows-1251
  QString m_shownCall;     // the same as printed
  std::vector<Group> m_groups;
  QStringList m_row;  // the values of the labels of the row being filled
  int m_rowLabels = 0;
  int m_labels = 0;
  std::vector<std::int64_t> m_contacts;
};

}  // namespace jurnal
