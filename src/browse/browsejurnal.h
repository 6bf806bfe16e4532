// BrowseJurnal, the window «Журнал»: the contact log in six key orders on the tabs of a sheet,
// narrowed by a typed selection key on the frequency, callsign, location and diploma tabs and
// searched incrementally on the date and points tabs; the remark and QSL state of the
// highlighted contact under the list; insert, change and delete through the contact form;
// the RADIO and CQ switches; F5 rebuilds the diploma totals and opens «Диплом». Each window
// runs on a logical thread of its own, so two of them keep separate positions.
#pragma once

#include <functional>

#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>

#include "browse/browsewindow.h"

class QAbstractButton;
class QPushButton;
class QScrollBar;

namespace jurnal {

struct JurnalRecord;
class WindowLayout;

class BrowseJurnal final : public BrowseWindow {
  Q_OBJECT
 public:
  explicit BrowseJurnal(ContextPtr context);
  ~BrowseJurnal() override;

  // The row values of one contact (the row-fill rule): 13 column texts, then as extras the
  // full remark, the sent-card text and the received-card text.
  static void fillRow(const JurnalRecord& rec, BrowseRow& row);
  // Order index (0-based registration order) for a tab of the sheet.
  static int orderForTab(int tab);

  // F5: rebuilds BONUS and calls «Диплом».
  void showDiplomas();

 protected:
  QWidget* createWindow() override;

 private:
  void showHighlighted();
  // The entity of the highlighted contact in zone 1 of the frame's status bar.
  void showEntity(const BrowseRow* row);
  void showSelectionKey(const QString& text);
  void listEmptied(bool empty);
  void callForm(Request request, std::function<void(Response)> done);
  // The steps of createWindow.
  void setUpSheet(const WindowLayout& layout);
  void setUpList(const WindowLayout& layout);
  void setUpKeyFields(const WindowLayout& layout);
  void setUpSwitches(const WindowLayout& layout);
  void setUpBrowse(const WindowLayout& layout, QScrollBar* bar, QPushButton* insert,
                   QPushButton* change, QPushButton* remove);
  void addHotKeys(QWidget* w, QAbstractButton* insert, QAbstractButton* change,
                  QAbstractButton* remove, QAbstractButton* diplom);
  void addTabKeys(QWidget* w);

  QPointer<QTabWidget> m_sheet;
  QPointer<QTableView> m_list;
  QPointer<QLabel> m_remark, m_sent, m_received;
  bool m_userInput = false;         // the operator's key, click or wheel is being handled
  QList<QWidget*> m_keyWidgets[6];  // per tab: its "Ключ выборки:" text and display field
  QLabel* m_keyFields[6] = {};
};

}  // namespace jurnal
