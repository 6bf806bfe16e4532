// The contact form "UpdateJurnal": one contact of the JURNAL buffer of the caller's thread
// entered, changed, shown or deleted. It fills in a new contact's defaults, carries the CQ
// frequency in CQ mode, opens the contact history lookup for a callsign in RADIO mode,
// switches the input language per field and restores a field from the last saved contact on
// Ctrl+'; below the fields a strip tells where the callsign is and whether it is a new one.
// The callbook is asked for the callsign when it is left or typing pauses; its answer fills the
// operator's name and the town where the operator has typed nothing, and gives the locator.
#pragma once

#include <array>
#include <optional>
#include <string>

#include <QPointer>
#include <QWidget>

#include "core/callbook/callbookentry.h"
#include "core/files/jurnalstore.h"
#include "core/records.h"
#include "core/result.h"
#include "platform/procedure.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace jurnal {

class CallInfoStrip;
class WindowLayout;

class UpdateJurnal final : public Procedure {
  Q_OBJECT
 public:
  explicit UpdateJurnal(ContextPtr context);

  // The run's recall record back to blanks, as at the start of the program (tests).
  static void clearRecallRecord();

 protected:
  bool openFiles() override;
  void closeFiles() override;
  QWidget* createWindow() override;
  void windowOpened() override;
  bool queryClose() override;
  void aboutToEnd() override;

 private:
  // The thirteen data controls in their order on the form.
  enum Field {
    Date,
    Uts,
    Band,
    Radio,
    Rss,
    Rsr,
    Qth,
    Operator,
    Diplom,
    Bonus,
    Remarks,
    QlsSend,
    QslRes,
    FieldCount
  };

  JurnalRecord& record() const;
  // Focus, leaving and key events of the data controls and the Save button.
  bool controlEvent(QObject* watched, QEvent* event);
  int fieldOf(QObject* control) const;
  void display(int field);
  void displayAll();
  // Puts the control's content into the field of `rec`, unless it still shows what the form
  // put there (so an entry narrower than its field never cuts a value it did not edit).
  void collect(int field, JurnalRecord& rec) const;
  void accept(int field);
  void focusEntered(int field);
  void recall(int field);
  void startLookup();
  void refreshStatus();
  // The information strip for the callsign and frequency on the form.
  void refreshInfo();
  // The information strip and the callbook follow the callsign and band entries.
  void followCallsign(const WindowLayout& layout);
  // The mode and the other station's locator kept with a stored contact, for the strip.
  void readContactPlace();
  // The read-only marks of what confirmed the contact: the card (as its box stands), LoTW, eQSL.
  void refreshConfirms();
  void save();
  // Writes the change or the delete unless the stored contact is no longer `base`, the record
  // this version was made from: removed meanwhile, the operator is told and nothing is written;
  // changed meanwhile, the operator is asked whether to write over it (Yes makes the stored
  // record the new base). nullopt when nothing was written and the form stays open.
  std::optional<Result> writeOverStored(JurnalRecord& base);
  bool askWriteOver(const JurnalRecord& stored, const JurnalRecord& base);
  void focusFirstField();
  // The transceiver's mode, when the form opened with one, for a new contact.
  KeptFields rigModeFields() const;
  // Sets `fields` beside the saved contact `id`, all at once.
  void keepFields(std::int64_t id, const KeptFields& fields);
  // The callbook's side: asking for the call on the form, taking its answer or error for that
  // call only (a late one for another call is dropped), filling what is still empty after
  // RADIO mode's own hand-back, and taking out again what it put in for a call since changed.
  void callsignEdited();
  void askCallbook();
  void callbookAnswered(const CallbookEntry& entry);
  void callbookFailed(const QString& baseCall, const QString& text);
  void applyCallbook();
  void forgetCallbook();
  QString callbookBase() const;
  // The town as the callbook gave it, when the field cut it, and its locator, to keep with the
  // saved contact as its ADIF fields.
  void callbookFields(KeptFields& fields) const;
  // Leaving the program gives the layout back; coming back asks again for the focused field's.
  void applicationStateChanged(Qt::ApplicationState state);

  JurnalRecord m_snapshot{};  // the record as it came in, against which Cancel decides
  bool m_okFlag = false;      // Save has had the focus: the callsign no longer opens the lookup
  bool m_lookupRunning = false;
  bool m_jurnalOpen = false;
  QString m_rigMode;  // the transceiver's mode when a new contact opened
  // The layout active before the form first switched it: the other windows' keys are typed in
  // it, so it comes back when the form closes and while another program has the focus.
  std::string m_layoutBefore;
  bool m_layoutGivenBack = false;  // the program lost the focus and the layout went back

  std::array<QWidget*, FieldCount> m_controls{};
  std::array<QString, FieldCount> m_shown;  // what each control was last given to show
  QTabWidget* m_tabs = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QLabel* m_utsEdit = nullptr;
  QLabel* m_cq = nullptr;
  QLabel* m_kbd = nullptr;
  QLabel* m_band = nullptr;
  QTimer* m_statusTimer = nullptr;
  CallInfoStrip* m_info = nullptr;
  std::string m_mode;  // ADIF mode of the contact, for its status on the band ("" unknown)
  QLabel* m_confirms = nullptr;
  bool m_lotw = false;  // LOTW_QSL_RCVD kept with the contact says received
  bool m_eqsl = false;  // EQSL_QSL_RCVD the same
  QObject* m_controlEvents = nullptr;

  std::array<bool, FieldCount> m_typed{};         // the operator has typed into the control
  std::array<QString, FieldCount> m_callbookPut;  // what the callbook's answer put there
  std::optional<CallbookEntry> m_callbook;        // the answer for the call on the form
  QString m_callbookAsked;                        // the base call last asked for
  QTimer* m_callbookTimer = nullptr;              // the pause after the last keystroke
  std::string
      m_storedLocator;  // the stored contact's own GRIDSQUARE, which a callbook never replaces
};

}  // namespace jurnal
