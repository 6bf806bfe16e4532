// The window "ClusterSpots" («DX-кластер»): the node's spots, newest on top, each coloured by
// what the log still needs (a legend explains the colours; the status is a column too), with
// filters by band, mode group, only the new ones and the spotter's continent; a console tab
// with the node's raw lines, a command field and a field to send a spot; the link's state
// (connecting, logged in, dropped and when the next try is) above both. Enter or a double
// click on a spot tunes the rig to it and opens the contact form with its callsign and
// frequency.
//
// Spots are handled in slices of a few milliseconds on the window thread: each needs index
// reads of the log (WorkedStatus, behind a cache), and a burst of hundreds must not stall the
// window. When the log changes the rows' needs are worked out again the same way.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include <QStringList>
#include <QWidget>

#include "core/cluster/clusterline.h"
#include "core/cluster/spotneed.h"
#include "platform/procedure.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace jurnal {

class SpotFilter;
class SpotListModel;
class WorkedStatus;
struct SpotRow;

class ClusterSpots final : public Procedure {
  Q_OBJECT
 public:
  // How long one slice of spot work may keep the window thread, in milliseconds.
  static constexpr int kSliceMs = 8;

  explicit ClusterSpots(ContextPtr context);
  ~ClusterSpots() override;

 protected:
  bool openFiles() override;
  void closeFiles() override;
  QWidget* createWindow() override;
  void windowOpened() override;
  void aboutToEnd() override;

 private:
  QWidget* buildSpotsPage();
  QWidget* buildConsolePage();
  QWidget* buildLegend();
  void queueSpot(const ClusterSpot& spot);
  void scheduleWork();
  // One slice: new spots into the list, then needs out of date worked out again.
  void work();
  SpotRow rowOf(const ClusterSpot& spot);
  SpotNeed needOf(const ClusterSpot& spot, const QString& band, const QString& mode);
  void checkLog();
  void pick(const QModelIndex& index);
  void sendCommand();
  void sendSpot();
  void toggleLink();
  void showState(const QString& state);
  void appendConsole(const QString& line);
  void followRig();

  std::unique_ptr<WorkedStatus> m_status;
  std::unordered_map<std::string, SpotNeed> m_needs;  // "CALL\tband\tmode" -> need
  std::int64_t m_logVersion = -1;
  std::uint64_t m_needsOf = 1;  // bumped when the log changes: older needs are out of date
  int m_refreshRow = -1;        // next row whose need is checked; -1: none out of date
  std::deque<ClusterSpot> m_incoming;
  QStringList m_consolePending;  // lines not shown yet
  bool m_startedLink = false;    // the window connected the link and closes it again

  SpotListModel* m_model = nullptr;
  SpotFilter* m_filter = nullptr;
  QTableView* m_list = nullptr;
  QLabel* m_state = nullptr;
  QPushButton* m_link = nullptr;
  QComboBox* m_band = nullptr;
  QComboBox* m_group = nullptr;
  QCheckBox* m_onlyNew = nullptr;
  QComboBox* m_continent = nullptr;
  QPlainTextEdit* m_console = nullptr;
  QLineEdit* m_command = nullptr;
  QLineEdit* m_spotCall = nullptr;
  QLineEdit* m_spotKhz = nullptr;
  QLineEdit* m_spotComment = nullptr;
  QTimer* m_work = nullptr;
  QTimer* m_logWatch = nullptr;
};

}  // namespace jurnal
