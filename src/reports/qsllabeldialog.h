// QslLabels: asks which contacts get QSL labels (the cards not sent yet, a period or a
// callsign) and on which sheet (3×7, 3×8 or 2×7 on A4, margins in mm), then runs the labels
// report. The choices stay for the next labels of the session.
#pragma once

#include "reports/reportdialog.h"

class QComboBox;
class QLineEdit;

namespace jurnal {

class QslLabelDialog final : public ReportDialog {
  Q_OBJECT
 public:
  explicit QslLabelDialog(ContextPtr context);

  QComboBox* choiceBox() const { return m_choice; }
  QComboBox* sheetBox() const { return m_sheet; }
  QLineEdit* fromEntry() const { return m_from; }
  QLineEdit* toEntry() const { return m_to; }
  QLineEdit* callsignEntry() const { return m_call; }
  QLineEdit* marginEntry(int side) const { return m_margins[side]; }  // left, top, right, bottom

 protected:
  QWidget* createWindow() override;
  void storeEntries() override;
  bool entriesUsable() override;

 private:
  void choiceChanged();

  QComboBox* m_choice = nullptr;
  QComboBox* m_sheet = nullptr;
  QLineEdit* m_from = nullptr;
  QLineEdit* m_to = nullptr;
  QLineEdit* m_call = nullptr;
  QLineEdit* m_margins[4] = {};
  bool m_datesRead = true;  // both dates were dates when last stored
  QString m_badDate;
};

}  // namespace jurnal
