// The contact form, 154 × 307 dialog units (the fields' 267 and the information strip below
// them), resizable but never below that.
#include "entry/updatejurnal.h"

#include <limits>
#include <optional>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include "core/callbook/callbookentry.h"
#include "core/errors.h"
#include "core/files/contactcountries.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/knowledge/locator.h"
#include "core/rigreading.h"
#include "core/settings/globals.h"
#include "core/settings/stationsettings.h"
#include "core/text/transliteration.h"
#include "core/text/win1251.h"
#include "entry/callinfostrip.h"
#include "entry/contactfields.h"
#include "entry/switchkbd.h"
#include "entry/updatejurnal.window.h"
#include "platform/callbooklookup.h"
#include "platform/dialogunits.h"
#include "platform/displaytext.h"
#include "platform/errormanager.h"
#include "platform/handlerfilter.h"
#include "platform/inisections.h"
#include "platform/newcontactseed.h"
#include "platform/procedurenames.h"
#include "platform/resizer.h"
#include "platform/runtime.h"
#include "platform/stationstate.h"
#include "platform/windowlayout.h"

namespace jurnal {
namespace {

// The contact as it was when Save was last pressed in any form of this run: what Ctrl+'
// restores. One for the whole program, blank until the first Save.
JurnalRecord& recallRecord() {
  static JurnalRecord rec = [] {
    JurnalRecord r;
    r.clear();
    return r;
  }();
  return rec;
}

QString fromCp1251(std::string_view text) {
  return QString::fromStdString(cp1251ToUtf8(trimRight(text)));
}

// The layout each data control asks for when it receives the focus; the check boxes ask for
// none. The date entry asks on every event it gets, not only the focus.
const char* const kFieldLayout[] = {
    kLayoutEnglish, kLayoutEnglish, kLayoutEnglish, kLayoutEnglish, kLayoutEnglish,
    kLayoutEnglish, kLayoutRussian, kLayoutRussian, kLayoutRussian, kLayoutEnglish,
    kLayoutRussian, nullptr,        nullptr,
};

// Each data control's layout label, in the order of the fields, and how many characters an
// entry takes (0: a check box).
const struct {
  const char* label;
  int maxLength;
} kFieldControl[] = {
    {"JUR:DATE", 10},   {"JUR:UTS", 8},    {"JUR:BAND", 6},     {"JUR:RADIO", 12},
    {"JUR:RSS", 5},     {"JUR:RSR", 5},    {"JUR:QTH", 15},     {"JUR:OPERATOR", 12},
    {"JUR:DIPLOM", 18}, {"JUR:BONUS", 10}, {"JUR:REMARKS", 20}, {"JUR:QLS_SEND", 0},
    {"JUR:QSL_RES", 0},
};

// Each data control's name in the questions of the form, in the order of the fields.
const char* const kFieldName[] = {
    "Дата",   "Время", "Частота", "Позывной",       "RSS",          "RSR", "Город", "Оператор",
    "Диплом", "Очки",  "Пометки", "QSL отправлена", "QSL получена",
};

// The contact field a data control shows, by its label.
const ContactField& contactField(int field) {
  return *contactFieldNamed(kFieldControl[field].label);
}

// Typing that pauses this long asks the callbook for the callsign (milliseconds).
constexpr int kCallbookPauseMs = 600;

bool isRecallKey(const QKeyEvent* key) {
  if ((key->modifiers() & Qt::ControlModifier) == 0) return false;
  // The apostrophe key of a US keyboard; under the Russian layout the same key gives Э.
  return key->key() == Qt::Key_Apostrophe || key->key() == 0x042D;
}

}  // namespace

UpdateJurnal::UpdateJurnal(ContextPtr context) : Procedure(name::UpdateJurnal, std::move(context)) {
  setPlacement(Placement::MdiChild);
  setResizable(true);
  setCloseResponse(Response::Cancelled);
}

void UpdateJurnal::clearRecallRecord() {
  recallRecord().clear();
}

JurnalRecord& UpdateJurnal::record() const {
  return context().files().jurnal;
}

bool UpdateJurnal::openFiles() {
  m_jurnalOpen = FileManager::jurnal().open(context().files());
  return m_jurnalOpen;
}

void UpdateJurnal::closeFiles() {
  if (m_jurnalOpen) FileManager::jurnal().close(context().files());
  m_jurnalOpen = false;
}

void UpdateJurnal::followCallsign(const WindowLayout& layout) {
  // The strip follows every keystroke in the callsign, and the band for the status.
  m_info = new CallInfoStrip(layout.get<QLabel>("CALLINFO"), context().files().jurnalStore(),
                             loadStationIdentity(iniFilePath().toStdString()));
  for (const char* entry : {"JUR:RADIO", "JUR:BAND"})
    connect(layout.get<QLineEdit>(entry), &QLineEdit::textChanged, this,
            &UpdateJurnal::refreshInfo);
  m_callbookTimer = new QTimer(layout.window());
  m_callbookTimer->setSingleShot(true);
  m_callbookTimer->setInterval(kCallbookPauseMs);
  connect(m_callbookTimer, &QTimer::timeout, this, &UpdateJurnal::askCallbook);
  if (CallbookLookup* callbook = CallbookLookup::installed()) {
    connect(callbook, &CallbookLookup::answered, this, &UpdateJurnal::callbookAnswered);
    connect(callbook, &CallbookLookup::failed, this, &UpdateJurnal::callbookFailed);
  }
}

QWidget* UpdateJurnal::createWindow() {
  if (request() == Request::Insert) {
    record().clear();
    context().files().jurnalId = 0;
  }
  m_snapshot = record();

  const WindowLayout layout(windows::updatejurnal::kTable);
  QWidget* window = layout.window();
  // The events of the form's controls go to the form (the procedure's own event filter watches
  // its frame window).
  m_controlEvents = new HandlerFilter(
      window, [this](QObject* watched, QEvent* event) { return controlEvent(watched, event); });
  switch (request()) {
    case Request::View:
      window->setWindowTitle(QStringLiteral("View Record"));
      break;
    case Request::Insert:
      window->setWindowTitle(QStringLiteral("Adding a Jurnal Record"));
      break;
    case Request::Change:
      window->setWindowTitle(QStringLiteral("Changing a Jurnal Record"));
      break;
    default:
      window->setWindowTitle(QString());
      break;
  }

  m_tabs = layout.get<QTabWidget>("CURRENTTAB");
  m_tabs->widget(0)->setObjectName(QStringLiteral("TAB:1"));
  m_tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
  m_tabs->setFocusPolicy(Qt::NoFocus);
  connect(m_tabs->tabBar(), &QTabBar::tabBarClicked, this, [] { switchKbd(kLayoutEnglish); });

  for (int field = 0; field < FieldCount; ++field) {
    QWidget* control = layout.control(kFieldControl[field].label);
    control->installEventFilter(m_controlEvents);
    m_controls[field] = control;
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
      e->setMaxLength(kFieldControl[field].maxLength);
      connect(e, &QLineEdit::textEdited, this, [this, field] {
        m_typed[field] = true;
        if (field == Radio) callsignEdited();
      });
      connect(e, &QLineEdit::returnPressed, this, [this, field] {
        if (field == Date) switchKbd(kLayoutEnglish);
        accept(field);
      });
    } else if (auto* c = qobject_cast<QCheckBox*>(control)) {
      connect(c, &QCheckBox::clicked, this, [this, field] { accept(field); });
    }
  }
  widenEntryFor(layout.get<QLineEdit>("JUR:RADIO"), longest::kCallsign);
  auto* bonus = layout.get<QLineEdit>("JUR:BONUS");
  bonus->setAlignment(Qt::AlignRight);
  widenEntryFor(bonus, formatContactBonus(std::numeric_limits<std::int16_t>::min()));
  m_utsEdit = layout.get<QLabel>("GLO:UTSEDIT");
  m_cq = layout.get<QLabel>("GLO:CQ");
  m_kbd = layout.get<QLabel>("GLO:KBD");
  m_band = layout.get<QLabel>("GLO:BAND");
  m_confirms = layout.get<QLabel>("JUR:CONFIRMS");
  connect(static_cast<QCheckBox*>(m_controls[QslRes]), &QCheckBox::toggled, this,
          &UpdateJurnal::refreshConfirms);

  m_ok = layout.get<QPushButton>("OK");
  m_ok->installEventFilter(m_controlEvents);
  connect(m_ok, &QPushButton::clicked, this, &UpdateJurnal::save);
  m_cancel = layout.get<QPushButton>("CANCEL");
  connect(m_cancel, &QPushButton::clicked, this, [this] { requestClose(); });

  followCallsign(layout);

  // Keyboard order is the order of the controls: date first, Cancel last.
  QWidget* previous = nullptr;
  for (QWidget* w : m_controls) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
  QWidget::setTabOrder(previous, m_ok);
  QWidget::setTabOrder(m_ok, m_cancel);

  displayAll();
  refreshStatus();
  // The status area shows globals that other windows change too (a second form, the settings).
  m_statusTimer = new QTimer(window);
  m_statusTimer->setInterval(250);
  connect(m_statusTimer, &QTimer::timeout, this, &UpdateJurnal::refreshStatus);
  m_statusTimer->start();
  return window;
}

void UpdateJurnal::windowOpened() {
  JurnalRecord& rec = record();
  // A stored contact without a date is treated as new, whatever the request.
  if (!isValidDate(rec.date)) fillNewContactDefaults(rec, Clock::current());
  // A new contact takes the transceiver's frequency, and keeps its mode for the log.
  const StationState& station = StationState::instance();
  if (request() == Request::Insert && station.rigConnected()) {
    rec.band = station.rigMhz();
    m_rigMode = station.rigMode();
  }
  const Globals& g = globals();
  if (g.band != 0 && isOn(g.cq)) rec.band = g.band;
  // A spot picked in the DX cluster's window brings its callsign and frequency (over the CQ
  // frequency: the operator went to the DX), and the mode the rig was tuned to.
  const std::optional<NewContactSeed> seed =
      request() == Request::Insert ? NewContactSeed::take() : std::nullopt;
  if (seed) {
    setContactFieldText(rec, contactField(Radio), seed->callsign);
    if (seed->mhz > 0) rec.band = seed->mhz;
    if (!seed->rigMode.isEmpty()) m_rigMode = seed->rigMode;
  }
  if (!isOff(g.swkbd)) m_layoutBefore = KeyboardLayout::current().activeName();
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          &UpdateJurnal::applicationStateChanged);
  switchKbd(kLayoutEnglish);
  displayAll();
  refreshStatus();
  readContactPlace();
  refreshInfo();
  focusFirstField();
  // RADIO mode: the spotted callsign's earlier contacts, as if it had been typed.
  if (seed && !seed->callsign.isEmpty() && isOn(g.radio2)) {
    globals().radioLook.set(fieldView(record().radio));
    startLookup();
  }
}

void UpdateJurnal::readContactPlace() {
  // A new contact has the transceiver's mode (or none); a stored one what was kept with it.
  m_mode = adifModeOfRig(m_rigMode.toStdString()).mode;
  const std::int64_t id = context().files().jurnalId;
  JurnalStore* file = context().files().jurnalStore();
  m_lotw = m_eqsl = false;
  if (request() != Request::Insert && id != 0 && file) {
    m_info->setShownContact(id);
    AdifRecord kept;
    file->keptFields(id, kept);
    m_mode = std::string(kept.get("MODE"));
    m_storedLocator = std::string(kept.get("GRIDSQUARE"));
    m_info->setContactLocator(m_storedLocator);
    m_lotw = isReceivedStatus(kept.get("LOTW_QSL_RCVD"));
    m_eqsl = isReceivedStatus(kept.get("EQSL_QSL_RCVD"));
  }
  refreshConfirms();
}

void UpdateJurnal::refreshConfirms() {
  if (!m_confirms) return;
  QStringList by;
  if (static_cast<QCheckBox*>(m_controls[QslRes])->isChecked()) by << QStringLiteral("карточка");
  if (m_lotw) by << QStringLiteral("LoTW");
  if (m_eqsl) by << QStringLiteral("eQSL");
  m_confirms->setText(by.isEmpty()
                          ? QStringLiteral("Не подтверждена")
                          : QStringLiteral("Подтверждена: ") + by.join(QStringLiteral(", ")));
}

void UpdateJurnal::refreshInfo() {
  if (!m_info || !m_controls[Radio]) return;
  const auto* radio = static_cast<QLineEdit*>(m_controls[Radio]);
  const auto* band = static_cast<QLineEdit*>(m_controls[Band]);
  m_info->show(radio->text(), parseContactBand(band->text()), m_mode);
}

int UpdateJurnal::fieldOf(QObject* control) const {
  for (int f = 0; f < FieldCount; ++f)
    if (m_controls[f] == control) return f;
  return -1;
}

void UpdateJurnal::display(int field) {
  if (field < 0 || field >= FieldCount) return;
  const QString text = contactFieldText(record(), contactField(field));
  if (auto* e = qobject_cast<QLineEdit*>(m_controls[field])) {
    e->setText(text);
    e->setCursorPosition(0);
    m_shown[field] = e->text();  // as the entry holds it, cut to what it accepts
  } else if (auto* c = qobject_cast<QCheckBox*>(m_controls[field])) {
    c->setChecked(!text.isEmpty());
    m_shown[field] = text;
  }
}

void UpdateJurnal::displayAll() {
  for (int f = 0; f < FieldCount; ++f) display(f);
}

void UpdateJurnal::collect(int field, JurnalRecord& rec) const {
  if (auto* c = qobject_cast<QCheckBox*>(m_controls[field])) {
    if (c->isChecked() == !m_shown[field].isEmpty()) return;
    setContactFieldText(rec, contactField(field), c->isChecked() ? QStringLiteral("#") : QString());
    return;
  }
  auto* e = qobject_cast<QLineEdit*>(m_controls[field]);
  if (!e || e->text() == m_shown[field]) return;
  setContactFieldText(rec, contactField(field), e->text());
}

void UpdateJurnal::accept(int field) {
  if (!isRunning() || m_lookupRunning) return;
  collect(field, record());
  display(field);
  Globals& g = globals();
  if (field == Band && isOn(g.cq)) {
    // CQ mode: the frequency just typed is the CQ frequency from now on.
    g.band = record().band;
    refreshStatus();
  }
  if (field == Radio && isOn(g.radio2)) {
    g.radioLook.set(fieldView(record().radio));
    if (!m_okFlag) startLookup();
  }
}

void UpdateJurnal::startLookup() {
  Runtime& runtime = Runtime::instance();
  if (!runtime.registry().has(name::LookContact)) return;
  m_lookupRunning = true;
  // The lookup reads JURNAL on this thread; whatever it leaves in the buffer, the contact
  // on the form keeps every field but the two handed back.
  const JurnalRecord kept = record();
  const std::int64_t keptId = context().files().jurnalId;
  runtime.call(this, name::LookContact, [this, kept, keptId](Response) {
    m_lookupRunning = false;
    JurnalRecord& rec = record();
    rec = kept;
    context().files().jurnalId = keptId;
    const Globals& g = globals();
    setField(rec.qth, g.lookQth.view());
    setField(rec.operatorName, g.lookOperator.view());
    display(Qth);
    display(Operator);
    applyCallbook();
  });
}

void UpdateJurnal::aboutToEnd() {
  if (!isOff(globals().swkbd)) restoreLayout(m_layoutBefore);
}

void UpdateJurnal::applicationStateChanged(Qt::ApplicationState state) {
  if (isOff(globals().swkbd) || m_layoutBefore.empty()) return;
  if (state != Qt::ApplicationActive) {
    if (m_layoutGivenBack) return;
    m_layoutGivenBack = true;
    restoreLayout(m_layoutBefore);
  } else if (m_layoutGivenBack) {
    m_layoutGivenBack = false;
    const int field = fieldOf(QApplication::focusWidget());
    if (field >= 0) focusEntered(field);
  }
}

void UpdateJurnal::focusEntered(int field) {
  if (field >= 0 && kFieldLayout[field]) switchKbd(kFieldLayout[field]);
  refreshStatus();
}

void UpdateJurnal::recall(int field) {
  if (field < 0 || field >= FieldCount) return;
  copyContactField(recallRecord(), record(), contactField(field));
  display(field);
}

bool UpdateJurnal::controlEvent(QObject* watched, QEvent* event) {
  if (watched == m_ok && event->type() == QEvent::FocusIn) {
    m_okFlag = true;
    return false;
  }
  const int field = fieldOf(watched);
  if (field < 0) return false;
  switch (event->type()) {
    case QEvent::FocusIn: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        focusEntered(field);
      break;
    }
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Leaving an entry accepts it; switching to another window or a popup does not.
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
      if (!qobject_cast<QLineEdit*>(watched)) break;
      // Focus moving to Save counts as Save selected first: no lookup opens on the way.
      if (QApplication::focusWidget() == m_ok) m_okFlag = true;
      if (field == Date) switchKbd(kLayoutEnglish);
      accept(field);
      if (field == Radio) askCallbook();
      break;
    }
    case QEvent::KeyPress:
      if (isRecallKey(static_cast<QKeyEvent*>(event))) {
        if (field == Date) switchKbd(kLayoutEnglish);
        recall(field);
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}

void UpdateJurnal::refreshStatus() {
  const Globals& g = globals();
  if (m_utsEdit) m_utsEdit->setText(fromCp1251(g.utsEdit.view()));
  if (m_cq) m_cq->setText(fromCp1251(g.cq.view().substr(0, 3)));
  if (m_kbd) m_kbd->setText(fromCp1251(g.kbd.view().substr(0, 3)));
  if (m_band) m_band->setText(formatCqBand(g.band));
}

void UpdateJurnal::focusFirstField() {
  if (m_controls[Date]) m_controls[Date]->setFocus(Qt::OtherFocusReason);
}

void UpdateJurnal::save() {
  if (!isRunning() || m_lookupRunning) return;
  m_okFlag = true;
  const Request req = request();
  if (req != Request::Insert && req != Request::Change && req != Request::Delete) {
    finish(Response::Cancelled);
    return;
  }
  ThreadFiles& files = context().files();
  if (req != Request::Delete) {
    for (int f = 0; f < FieldCount; ++f) accept(f);
    if (!isRunning()) return;
  }
  recallRecord() = record();
  ErrorManager& errors = ErrorManager::instance();

  if (req == Request::Insert) {
    std::int64_t newId = 0;
    if (FileManager::jurnal().insert(files, &newId)) {
      files.jurnalId = newId;
      KeptFields kept = rigModeFields();
      callbookFields(kept);
      keepFields(newId, kept);
      finish(Response::Completed);
    } else {
      focusFirstField();
    }
    return;
  }

  if (req == Request::Change && record() == m_snapshot) {
    finish(Response::Cancelled);
    return;
  }
  const ErrorCode question =
      req == Request::Change ? ErrorCode::RecordUpdateError : ErrorCode::RecordDeleteError;
  const Answer defaultAnswer = req == Request::Change ? Answer::Yes : Answer::Cancel;
  // The callers load the stored record into the buffer just before the form opens, so the
  // snapshot is the contact as stored then.
  JurnalRecord base = m_snapshot;
  for (;;) {
    const std::optional<Result> written = writeOverStored(base);
    if (!written) {
      focusFirstField();
      return;
    }
    const Result& status = *written;
    if (status) {
      if (req == Request::Change) {
        KeptFields kept;
        callbookFields(kept);
        keepFields(files.jurnalId, kept);
      }
      finish(Response::Completed);
      return;
    }
    if (status.code() == MessageCode::StoreDuplicateKey) {
      // Already reported by the file manager; the operator corrects the contact.
      focusFirstField();
      return;
    }
    const ErrorReport report = makeErrorReport(question);
    const Answer answer = errors.questionYesNoCancel(
        QString::fromStdString(report.title), QString::fromStdString(report.text), defaultAnswer);
    if (answer == Answer::Yes) continue;
    if (answer == Answer::No) {
      finish(Response::Cancelled);
    } else {
      focusFirstField();
    }
    return;
  }
}

std::optional<Result> UpdateJurnal::writeOverStored(JurnalRecord& base) {
  ThreadFiles& files = context().files();
  const bool change = request() == Request::Change;
  const auto removed = [change] {
    ErrorManager::instance().notice(change ? MessageCode::ContactRemovedMeanwhile
                                           : MessageCode::ContactRemovedBeforeDelete);
    return std::nullopt;
  };
  // Another window, another instance on the data folder or another position may have written
  // the contact since the form read it.
  if (JurnalStore* file = files.jurnalStore()) {
    const std::uint64_t failedReads = file->readErrorCount();
    const std::optional<JurnalRecord> stored = file->fetch(files.jurnalId);
    if (file->readErrorCount() != failedReads) return file->lastReadError();
    if (!stored) return removed();
    if (!(*stored == base)) {
      if (!askWriteOver(*stored, base)) return std::nullopt;
      base = *stored;  // a retry after a failed write asks only about a further change
    }
  }
  Result status = change ? FileManager::jurnal().update(files, files.jurnalId)
                         : FileManager::jurnal().remove(files, files.jurnalId);
  // Removed between the read and the write, or while the question was open.
  if (status.code() == MessageCode::StoreRecordNotFound) return removed();
  return status;
}

bool UpdateJurnal::askWriteOver(const JurnalRecord& stored, const JurnalRecord& base) {
  // What the other side stored, field by field, as this form would show it.
  QStringList changed;
  for (int f = 0; f < FieldCount; ++f) {
    const QString now = contactFieldText(stored, contactField(f));
    if (now == contactFieldText(base, contactField(f))) continue;
    QString shown = now.isEmpty() ? QStringLiteral("пусто") : now;
    if (kFieldControl[f].maxLength == 0)  // a check box
      shown = now.isEmpty() ? QStringLiteral("нет") : QStringLiteral("да");
    changed << QString::fromUtf8(kFieldName[f]) + QStringLiteral(" — ") + shown;
  }
  // Seconds of the time or digits of the frequency beyond what the entries show.
  if (changed.isEmpty()) changed << QStringLiteral("отличия не видны в полях формы");
  const MessageCode question = request() == Request::Change
                                   ? MessageCode::ContactChangedMeanwhile
                                   : MessageCode::ContactDeleteChangedMeanwhile;
  return ErrorManager::instance().questionYesNo(question, {changed.join(QStringLiteral("; "))},
                                                Answer::No) == Answer::Yes;
}

KeptFields UpdateJurnal::rigModeFields() const {
  const AdifMode mode = adifModeOfRig(m_rigMode.toStdString());
  KeptFields fields;
  if (mode.mode.empty()) return fields;
  fields.emplace_back("MODE", mode.mode);
  if (!mode.submode.empty()) fields.emplace_back("SUBMODE", mode.submode);
  return fields;
}

void UpdateJurnal::keepFields(std::int64_t id, const KeptFields& fields) {
  JurnalStore* file = context().files().jurnalStore();
  if (fields.empty() || !file) return;
  // Kept beside the contact as its ADIF fields; the contact itself is saved already, so a
  // failure here costs only these fields.
  file->keep(id, fields);
}

QString UpdateJurnal::callbookBase() const {
  const auto* radio = qobject_cast<QLineEdit*>(m_controls[Radio]);
  return radio ? QString::fromStdString(callbookBaseCall(radio->text().toStdString())) : QString();
}

void UpdateJurnal::callsignEdited() {
  m_info->setNote({});
  if (m_callbook && QString::fromStdString(m_callbook->call) != callbookBase()) forgetCallbook();
  m_callbookTimer->start();
}

void UpdateJurnal::askCallbook() {
  m_callbookTimer->stop();
  CallbookLookup* callbook = CallbookLookup::installed();
  // A stored contact is looked up only when its callsign has been changed.
  const Request req = request();
  if (!callbook || !isRunning() ||
      !(req == Request::Insert || (req == Request::Change && m_typed[Radio])))
    return;
  const QString base = callbookBase();
  if (base.isEmpty() || base == m_callbookAsked) return;
  m_callbookAsked = base;
  const auto* radio = static_cast<QLineEdit*>(m_controls[Radio]);
  if (const std::optional<CallbookEntry> kept = callbook->lookup(radio->text()))
    callbookAnswered(*kept);
}

void UpdateJurnal::callbookAnswered(const CallbookEntry& entry) {
  if (!isRunning() || QString::fromStdString(entry.call) != callbookBase()) return;
  m_callbook = entry;
  m_info->setNote({});
  // RADIO mode's lookup hands its name and town back first; the answer fills in after it.
  if (!m_lookupRunning) applyCallbook();
}

void UpdateJurnal::callbookFailed(const QString& baseCall, const QString& text) {
  if (!isRunning() || baseCall != callbookBase()) return;
  m_callbookAsked.clear();  // leaving the field again asks again
  m_info->setNote(text);
}

void UpdateJurnal::applyCallbook() {
  if (!m_callbook || !isRunning()) return;
  const auto fill = [this](int field, const std::string& value) {
    auto* e = qobject_cast<QLineEdit*>(m_controls[field]);
    if (!e || m_typed[field] || value.empty()) return;
    if (!e->text().trimmed().isEmpty() && e->text() != m_callbookPut[field]) return;
    e->setText(QString::fromStdString(value));  // cut to what the field holds
    e->setCursorPosition(0);
    m_callbookPut[field] = e->text();
  };
  fill(Operator, m_callbook->name);
  fill(Qth, m_callbook->qth);
  if (m_storedLocator.empty() && locatorCentre(m_callbook->grid)) {
    m_info->setContactLocator(m_callbook->grid);
    refreshInfo();
  }
}

void UpdateJurnal::forgetCallbook() {
  for (const int field : {Operator, Qth}) {
    auto* e = qobject_cast<QLineEdit*>(m_controls[field]);
    if (e && !m_typed[field] && !m_callbookPut[field].isEmpty() &&
        e->text() == m_callbookPut[field])
      e->clear();
    m_callbookPut[field].clear();
  }
  m_callbook.reset();
  m_callbookAsked.clear();
  m_info->setContactLocator(m_storedLocator);
}

void UpdateJurnal::callbookFields(KeptFields& fields) const {
  if (!m_callbook) return;
  // The whole town where the entry had to cut it, and the locator where none was kept.
  const std::string& whole = m_callbook->qth;
  const QString put = m_callbookPut[Qth];
  if (!put.isEmpty() && fromCp1251(fieldView(record().qth)) == put.trimmed() &&
      QString::fromStdString(whole) != put) {
    fields.emplace_back(isPrintableAscii(whole) ? "QTH" : "QTH_INTL", whole);
  }
  if (m_storedLocator.empty() && locatorCentre(m_callbook->grid))
    fields.emplace_back("GRIDSQUARE", m_callbook->grid);
}

bool UpdateJurnal::queryClose() {
  if (m_lookupRunning) return false;
  const Request req = request();
  if (req != Request::Insert && req != Request::Change) return true;
  // What is typed but not yet accepted counts as a change too.
  JurnalRecord current = record();
  for (int f = 0; f < FieldCount; ++f) collect(f, current);
  if (current == m_snapshot) return true;
  if (ErrorManager::instance().ask(ErrorCode::ChangesLost)) return true;
  focusFirstField();
  return false;
}

}  // namespace jurnal
