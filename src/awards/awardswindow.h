// AwardsWindow, the window «Дипломы»: a tab per award (DXCC, WAZ, WAC / Р-6-К, WPX, ITU,
// Р-15-Р), the award's items × bands as empty, "W" or "C" cells, a totals row, a mode group
// filter and the DXCC Challenge points. Enter or a double click on a cell lists the cell's
// contacts below; Enter there opens the contact form on that contact to change it.
//
// The counting runs on a worker thread with its own connection (AwardsWorker), so the window
// opens at once and never holds other windows up. Every half second the window hands the worker
// the change feed's position, and a contact saved, changed or removed anywhere in the program
// shows within a second, recounted alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "awards/awardssnapshot.h"
#include "awards/awardsworker.h"
#include "core/awards/awardcontacts.h"
#include "platform/procedure.h"

class QComboBox;
class QLabel;
class QTabBar;
class QTableView;
class QTableWidget;
class QThread;
class QTimer;

namespace jurnal {

class AwardsModel;

class AwardsWindow final : public Procedure {
  Q_OBJECT
 public:
  explicit AwardsWindow(ContextPtr context);
  ~AwardsWindow() override;

  // For tests: the matrix shown, the cell list, the latest snapshot and how long its count took.
  AwardsModel* model() const { return m_model; }
  QTableWidget* contactList() const;
  std::shared_ptr<const AwardsSnapshot> snapshot() const { return m_snapshot; }
  double lastCountSeconds() const { return m_lastSeconds; }

 signals:
  // A snapshot arrived and is shown.
  void shown();
  // The list of a cell's contacts was filled.
  void contactsShown();

 protected:
  void closeFiles() override;
  QWidget* createWindow() override;
  void windowOpened() override;
  void aboutToEnd() override;

 private:
  QWidget* buildTop(QWidget* parent);
  void connectKeys(QWidget* w);
  void sizeColumns();
  void startWorker();
  void stopWorker();
  void poll();
  void counted(const AwardsWorker::SnapshotPtr& snapshot, double seconds);
  void showAward();
  QStringList namesOf(Award award) const;
  void listCell();
  void fillContacts(const std::vector<AwardContact>& contacts);
  void changeContact();
  Award currentAward() const;
  ModeFilter currentFilter() const;

  QPointer<QTabBar> m_tabs;
  QPointer<QComboBox> m_mode;
  QPointer<QLabel> m_challenge;
  QPointer<QLabel> m_state;
  QPointer<QTableView> m_matrix;
  QPointer<QTableWidget> m_contacts;
  AwardsModel* m_model = nullptr;
  QThread* m_thread = nullptr;
  AwardsWorker* m_worker = nullptr;  // lives on m_thread
  QTimer* m_poll = nullptr;
  std::shared_ptr<const AwardsSnapshot> m_snapshot;
  std::array<QStringList, kAwardCount> m_names;  // per award, for the snapshot's items
  std::vector<AwardContact> m_cellContacts;
  double m_lastSeconds = 0;
};

}  // namespace jurnal
