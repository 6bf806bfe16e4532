// The journal window: layout, row fill, orders and locators, update and totals actions.
#include "browse/browsejurnal.h"

#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include "browse/browsejurnal.window.h"
#include "core/daytime.h"
#include "core/files/bonusfile.h"
#include "core/files/bonustotals.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/settings/globals.h"
#include "core/text/plaindecimal.h"
#include "core/text/win1251.h"
#include "platform/browse/browsejurnalview.h"
#include "platform/browse/browsemanager.h"
#include "platform/countrytext.h"
#include "platform/dialogunits.h"
#include "platform/displaytext.h"
#include "platform/errormanager.h"
#include "platform/procedurenames.h"
#include "platform/resizer.h"
#include "platform/runtime.h"
#include "platform/windowlayout.h"

namespace jurnal {
namespace {

// Tells of the operator's own input to a widget: keys, clicks, wheel turns.
class UserInput final : public QObject {
 public:
  UserInput(QObject* parent, std::function<void()> seen)
      : QObject(parent), m_seen(std::move(seen)) {}
  // Returning false lets every event go on to the widget. Only key presses, mouse button presses
  // and wheel turns call the callback.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Wheel)
      m_seen();
    return false;
  }

 private:
  std::function<void()> m_seen;
};

const QString kCaption = QStringLiteral("Журнал");

template <std::size_t N>
QString text(const char (&field)[N]) {
  return fieldString(field);
}

QString dateText(std::int32_t date) {
  return shortDateText(date);
}

// An invalid time gives empty text. Hour 9, minute 5 gives "09:05".
QString timeText(std::int32_t time) {
  const auto t = clockFromTime(time);
  return t ? QStringLiteral("%1:%2")
                 .arg(t->hour, 2, 10, QLatin1Char('0'))
                 .arg(t->minute, 2, 10, QLatin1Char('0'))
           : QString();
}

// The date typed for the incremental search: a date in the short format of the user's
// settings, an ISO date, or a year alone (its first day).
std::optional<KeyValue> typedDate(const QString& typed) {
  const QString t = typed.trimmed();
  QDate d = QLocale().toDate(t, QLocale::ShortFormat);
  // The formats are tried in order: the locale's short format, then ISO, then d.M.yyyy.
  if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
  if (d.isValid()) return std::int64_t{dateFromCalendar(d.year(), d.month(), d.day())};
  bool ok = false;
  const int year = t.toInt(&ok);
  // A bare year needs exactly four digits and must be above 1800. "1995" gives 1 January 1995,
  // while "95" or "1700" give nothing.
  if (ok && t.size() == 4 && year > 1800) return std::int64_t{dateFromCalendar(year, 1, 1)};
  return std::nullopt;
}

std::optional<KeyValue> typedPoints(const QString& typed) {
  bool ok = false;
  const int points = typed.trimmed().toInt(&ok);
  // Text that is not a whole number gives no key.
  if (!ok) return std::nullopt;
  return std::int64_t{points};
}

// The frequency key shown as the display field's format: seven digits with three implied
// decimals and no point (7 -> 0007000, 14.025 -> 0014025).
QString bandKeyText(const QString& key) {
  const double mhz = parsePlainDecimal(key.toStdString());
  // 14.025 MHz rounds to 14025 thousandths, shown as "0014025".
  const long long thousandths = std::llround(mhz * 1000);
  // A negative value pads to six digits after the minus sign: -7 gives -7000, shown as "-007000".
  if (thousandths < 0) return QStringLiteral("-%1").arg(-thousandths, 6, 10, QLatin1Char('0'));
  return QStringLiteral("%1").arg(thousandths, 7, 10, QLatin1Char('0'));
}

// The key shown under each ordered tab: its caption and its field in the table above.
// `chars` is how much of the key shows (0: the frequency's own format).
struct KeyField {
  int tab;
  const char* textLabel;
  const char* fieldLabel;
  int chars;
};
// Only tabs 1 to 4 have an entry. Tabs 0 and 5 get no caption or display field, so
// showSelectionKey shows nothing for them.
const KeyField kKeyFields[] = {
    {1, "STRING9:3", "JUR:BAND", 0},
    {2, "STRING9", "JUR:RADIO", 10},
    {3, "STRING9:4", "JUR:QTH", 15},
    {4, "STRING9:5", "JUR:DIPLOM", 20},
};

// The thirteen columns must stay in step with the thirteen values fillRow puts in each row.
QVector<BrowseColumn> journalColumns() {
  const Qt::Alignment c = Qt::AlignHCenter, l = Qt::AlignLeft, r = Qt::AlignRight;
  return {
      {QStringLiteral("DATE"), 41, c, r, 2, true, 0, longest::date()},
      {QStringLiteral("UTS"), 24, c, r, 2, true, 0, longest::kTime},
      {QStringLiteral("BAND"), 28, c, r, 2, true, 8, longest::kBand},
      {QStringLiteral("RADIO"), 32, c, l, 2, true, 0, {}, 12},
      {QStringLiteral("RSS"), 20, c, c, 0, true, 0, {}, 5},
      {QStringLiteral("RSR"), 20, c, c, 0, true, 0, {}, 5},
      {QStringLiteral("QTH"), 53, c, l, 1, true, 0, {}, 15},
      {QStringLiteral("OPERATOR"), 66, c, l, 1, true, 0, {}, 20},
      {QStringLiteral("R"), 8, l, c, 0, false},
      {QStringLiteral("S"), 7, l, c, 0, false},
      {QStringLiteral("P"), 7, l, c, 0, false},
      {QStringLiteral("DIPLOM"), 61, c, l, 1, true, 0, {}, 20},
      {QStringLiteral("BONUS"), 20, c, r, 2, true, 0, longest::kPoints},
  };
}

}  // namespace

BrowseJurnal::BrowseJurnal(ContextPtr context)
    : BrowseWindow(name::BrowseJurnal, std::move(context)) {
  setHoldsBonus(true);
}

BrowseJurnal::~BrowseJurnal() = default;

int BrowseJurnal::orderForTab(int tab) {
  // Tab 1 gives order 0 (band), tab 5 gives order 4 (bonus). Tab 0, or any other index, gives
  // order 5, the by-date one.
  return tab >= 1 && tab <= 5 ? tab - 1 : 5;
}

// The three extra strings feed the remark and QSL labels. showHighlighted uses them only when
// there are exactly three.
void BrowseJurnal::fillRow(const JurnalRecord& rec, BrowseRow& row) {
  const bool hasRemark = !isBlank(fieldView(rec.remarks));
  row.values = {dateText(rec.date),
                timeText(rec.uts),
                QString::number(rec.band, 'f', 3),
                text(rec.radio),
                text(rec.rss),
                text(rec.rsr),
                text(rec.qth),
                text(rec.operatorName),
                hasRemark ? QStringLiteral("#") : QString(),
                text(rec.qlsSend),
                text(rec.qslRes),
                text(rec.diplom),
                QString::number(rec.bonus)};
  // values[3], the RADIO text, is what showEntity reads as the call.
  row.extra = {hasRemark ? text(rec.remarks) : QString(),
               isBlank(fieldView(rec.qlsSend)) ? QStringLiteral("-") : QStringLiteral("Отправлена"),
               isBlank(fieldView(rec.qslRes)) ? QStringLiteral("-") : QStringLiteral("Получена")};
}

QWidget* BrowseJurnal::createWindow() {
  const WindowLayout layout(windows::browsejurnal::kTable);
  QWidget* w = layout.window();
  // The sheet and the key fields are set up before setUpBrowse, which uses m_sheet and
  // m_keyWidgets.
  setUpSheet(layout);
  setUpList(layout);
  auto* bar = layout.get<QScrollBar>("BROWSE:1:SCROLL");
  setUpKeyFields(layout);

  auto* insert = layout.get<QPushButton>("INSERT:2");
  auto* change = layout.get<QPushButton>("CHANGE:2");
  auto* remove = layout.get<QPushButton>("DELETE:2");
  auto* diplom = layout.get<QPushButton>("BUTTON6");
  auto* close = layout.get<QPushButton>("CLOSE");
  // TabFocus keeps the buttons from taking focus on a click, so the list keeps it.
  for (QWidget* b : {static_cast<QWidget*>(insert), static_cast<QWidget*>(change),
                     static_cast<QWidget*>(remove)})
    b->setFocusPolicy(Qt::TabFocus);

  setUpSwitches(layout);
  m_sent = layout.get<QLabel>("LOC:QS");
  m_received = layout.get<QLabel>("LOC:QP");
  m_remark = layout.get<QLabel>("LOC:R");

  setUpBrowse(layout, bar, insert, change, remove);
  connect(close, &QPushButton::clicked, this, &BrowseJurnal::requestClose);
  connect(diplom, &QPushButton::clicked, this, &BrowseJurnal::showDiplomas);
  addHotKeys(w, insert, change, remove, diplom);
  addTabKeys(w);

  // The sheet goes to the back so the list and its scroll bar lie over its pages.
  m_sheet->lower();
  m_list->raise();
  bar->raise();
  return w;
}

// The sheet: one tab per key order, named by its key.
void BrowseJurnal::setUpSheet(const WindowLayout& layout) {
  m_sheet = layout.get<QTabWidget>("CURRENTTAB");
  m_sheet->setFocusPolicy(Qt::NoFocus);
  // Six pages are named TAB:2 to TAB:7.
  for (int t = 0; t < 6; ++t) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TAB:%1").arg(t + 2));
    m_sheet->addTab(page, QString::fromUtf8(jurKeyDescription(static_cast<JurKey>(t))));
  }
}

// The list's colours: white rows, a grey highlight with blue text.
void BrowseJurnal::setUpList(const WindowLayout& layout) {
  m_list = layout.get<QTableView>("BROWSE:1");
  QPalette pal = m_list->palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Highlight, QColor(223, 223, 223));
  pal.setColor(QPalette::HighlightedText, Qt::blue);
  m_list->setPalette(pal);
}

// Each tab's selection-key caption and its grey display field.
void BrowseJurnal::setUpKeyFields(const WindowLayout& layout) {
  for (const KeyField& k : kKeyFields) {
    QWidget* caption = layout.control(k.textLabel);
    auto* field = layout.get<QLabel>(k.fieldLabel);
    field->setAutoFillBackground(true);
    QPalette fp = field->palette();
    fp.setColor(QPalette::Window, QColor(128, 128, 128));
    field->setPalette(fp);
    m_keyWidgets[k.tab] = {caption, field};
    m_keyFields[k.tab] = field;
  }
}

// The RADIO and CQ switches show and set their global values.
void BrowseJurnal::setUpSwitches(const WindowLayout& layout) {
  auto* radio = layout.get<QCheckBox>("GLO:RADIO2");
  auto* cq = layout.get<QCheckBox>("GLO:CQ");
  for (QCheckBox* box : {radio, cq}) box->setFocusPolicy(Qt::TabFocus);
  radio->setChecked(isOn(globals().radio2));
  cq->setChecked(isOn(globals().cq));
  // Each toggle writes "ON" or "OFF" to the global at once.
  connect(radio, &QCheckBox::toggled, this,
          [](bool on) { globals().radio2.set(on ? "ON" : "OFF"); });
  connect(cq, &QCheckBox::toggled, this, [](bool on) { globals().cq.set(on ? "ON" : "OFF"); });
}

// The browse: six orders in registration order, the by-date one last and in force first; the
// window fits its columns, and changing the tab changes the order and the key shown.
void BrowseJurnal::setUpBrowse(const WindowLayout& layout, QScrollBar* bar, QPushButton* insert,
                               QPushButton* change, QPushButton* remove) {
  const QSize designed = layout.designed();
  std::vector<JurSelection> orders;
  // The position in this list is the order number. orderForTab and the locators below count on it:
  // 0–3 are key orders, 4 is bonus points, 5 is date.
  for (JurKey key :
       {JurKey::Band, JurKey::Radio, JurKey::Qth, JurKey::Diplom, JurKey::Bonus, JurKey::Index}) {
    JurSelection sel;
    sel.key = key;
    orders.push_back(sel);
  }
  auto view = std::make_unique<BrowseJurnalView>(context().files(), std::move(orders),
                                                 &BrowseJurnal::fillRow);
  m_browse = new BrowseManager(m_list, bar, std::move(view), this);
  m_browse->setColumns(journalColumns(), layout.units());
  fitWindowToColumns(layout.window(), m_list, m_browse->columnsWidth(), designed);
  // Orders 0 to 3 locate by selection key. Bonus points and date are found by typing.
  for (int order = 0; order < 4; ++order)
    m_browse->setLocator(order, {BrowseManager::LocatorKind::SelectionKey, {}});
  m_browse->setLocator(4, {BrowseManager::LocatorKind::Incremental, typedPoints});
  m_browse->setLocator(5, {BrowseManager::LocatorKind::Incremental, typedDate});
  m_browse->setOrderChoiceHook(
      [this] { return orderForTab(m_sheet ? m_sheet->currentIndex() : 0); });
  // Insert, change and delete requests go to the update form through callForm.
  m_browse->setUpdateHook([this](Request request, std::function<void(Response)> done) {
    callForm(request, std::move(done));
  });
  m_browse->setUpdateControls(insert, change, remove);
  connect(m_browse, &BrowseManager::highlightChanged, this, &BrowseJurnal::showHighlighted);
  // The operator's own keys, clicks and wheel turns in the list: the highlight they move is
  // named in zone 1 (until the event loop runs again).
  auto* input = new UserInput(m_list, [this] {
    m_userInput = true;
    // The flag is cleared once control returns to the event loop, so only highlight changes made
    // while this input is handled count as the operator's.
    QTimer::singleShot(0, this, [this] { m_userInput = false; });
  });
  // The filter goes on the viewport as well because mouse presses and wheel turns reach the
  // viewport rather than the view.
  m_list->installEventFilter(input);
  m_list->viewport()->installEventFilter(input);
  connect(m_browse, &BrowseManager::locatorChanged, this, &BrowseJurnal::showSelectionKey);
  connect(m_browse, &BrowseManager::emptyChanged, this, &BrowseJurnal::listEmptied);
  connect(m_sheet, &QTabWidget::currentChanged, this, [this](int tab) {
    // Only the new tab's caption and field stay visible. Then the order follows the tab and focus
    // returns to the list.
    for (int t = 0; t < 6; ++t)
      for (QWidget* c : m_keyWidgets[t]) c->setVisible(t == tab);
    m_browse->orderChanged();
    if (m_list) m_list->setFocus();
  });
  // At the start only tab 0's widgets show, matching the sheet's first tab.
  for (int t = 0; t < 6; ++t)
    for (QWidget* c : m_keyWidgets[t]) c->setVisible(t == 0);
}

// The buttons' hot keys work anywhere in the window.
void BrowseJurnal::addHotKeys(QWidget* w, QAbstractButton* insert, QAbstractButton* change,
                              QAbstractButton* remove, QAbstractButton* diplom) {
  const struct {
    QKeySequence key;
    QAbstractButton* button;
  } hotKeys[] = {{QKeySequence(Qt::Key_Insert), insert},
                 {QKeySequence(Qt::Key_F4), change},
                 {QKeySequence(Qt::Key_Delete), remove},
                 {QKeySequence(Qt::Key_F5), diplom}};
  for (const auto& hk : hotKeys) {
    auto* shortcut = new QShortcut(hk.key, w);
    // The shortcuts fire only while focus is inside the window.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QAbstractButton* button = hk.button;
    connect(shortcut, &QShortcut::activated, button, [button] {
      // A disabled button's hot key does nothing.
      if (button->isEnabled()) button->click();
    });
  }
}

// The tabs from the keyboard: the list keeps the focus, so the sheet takes its keys here.
void BrowseJurnal::addTabKeys(QWidget* w) {
  for (const auto& [key, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                  std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                  std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
                                  std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
    auto* shortcut = new QShortcut(key, w);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, step = step] {
      // Adding 6 before the remainder keeps the index from going negative: tab 0 with step -1
      // gives (0 - 1 + 6) % 6 = 5.
      if (m_sheet) m_sheet->setCurrentIndex((m_sheet->currentIndex() + step + 6) % 6);
    });
  }
}

void BrowseJurnal::showHighlighted() {
  const BrowseRow* row = m_browse ? m_browse->current() : nullptr;
  // With no current row, or a row without three extra strings, all three labels are cleared.
  const bool has = row && row->extra.size() == 3;
  if (m_remark) m_remark->setText(has ? row->extra[0] : QString());
  if (m_sent) m_sent->setText(has ? row->extra[1] : QString());
  if (m_received) m_received->setText(has ? row->extra[2] : QString());
  showEntity(row);
}

void BrowseJurnal::showEntity(const BrowseRow* row) {
  // Zone 1 of the frame's status bar names the entity of the highlighted contact when the
  // operator moves through the list; a refill (a contact saved elsewhere, one from the
  // digital-mode program) leaves zone 1 to whatever announced it.
  if (!m_list || !m_userInput) return;
  // An empty or unknown call gives an empty tip, which clears zone 1.
  const QString call = row && row->values.size() > 3 ? row->values[3].trimmed() : QString();
  const QString place = call.isEmpty() ? QString() : placeOfCall(call.toUpper().toStdString());
  QStatusTipEvent tip(place.isEmpty() ? QString() : QStringLiteral("%1 — %2").arg(call, place));
  // The tip is sent to the list and, like any status tip, passes up through its parents.
  QCoreApplication::sendEvent(m_list, &tip);
}

void BrowseJurnal::showSelectionKey(const QString& key) {
  const int tab = m_sheet ? m_sheet->currentIndex() : 0;
  // Tabs without a display field, 0 and 5, show no key.
  QLabel* field = tab >= 0 && tab < 6 ? m_keyFields[tab] : nullptr;
  if (!field) return;
  for (const KeyField& k : kKeyFields) {
    if (k.tab != tab) continue;
    // A frequency key is shown in its seven-digit form; the others are cut to their width, e.g.
    // the QTH key to 15 characters.
    field->setText(k.chars == 0 ? bandKeyText(key) : key.left(k.chars));
  }
}

void BrowseJurnal::listEmptied(bool empty) {
  const int tab = m_sheet ? m_sheet->currentIndex() : 0;
  // Only the current tab's field is disabled, and only while the list is empty. Every other field
  // stays enabled.
  for (int t = 0; t < 6; ++t)
    if (m_keyFields[t]) m_keyFields[t]->setEnabled(!(empty && t == tab));
}

void BrowseJurnal::callForm(Request request, std::function<void(Response)> done) {
  Runtime& runtime = Runtime::instance();
  // If the form is not registered, the request is answered as cancelled, so the browse is not left
  // waiting for it.
  if (!runtime.registry().has(name::UpdateJurnal)) {
    ErrorManager::instance().notice(MessageCode::FormUnavailable, {name::UpdateJurnal});
    done(Response::Cancelled);
    return;
  }
  // For an insert, the shared journal record is cleared before the form is called.
  if (request == Request::Insert) context().files().jurnal.clear();
  // The form learns which request it serves from this global.
  globals().request = request;
  runtime.call(this, name::UpdateJurnal,
               [done = std::move(done)](Response response) { done(response); });
}

void BrowseJurnal::showDiplomas() {
  ThreadFiles& files = context().files();
  // The window lets go of its own hold on BONUS for good before the rebuild.
  releaseBonus();
  // If BONUS cannot be opened, the diplomas window is not shown, though the window's hold is
  // already gone.
  if (!FileManager::bonus().open(files)) return;
  Result status;
  {
    // The wait cursor covers only the rebuild, and it is restored before any notice appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    JurnalStore* jurnal = files.jurnalStore();
    BonusStore* bonus = files.bonusStore();
    status =
        jurnal && bonus ? rebuildBonusTotals(*jurnal, *bonus) : Result(MessageCode::StoreNotOpen);
    QApplication::restoreOverrideCursor();
  }
  // BONUS is closed whether or not the rebuild succeeded.
  FileManager::bonus().close(files);
  if (!status)
    ErrorManager::instance().notice(MessageCode::TotalsNotRebuilt,
                                    {QString::fromStdString(status.text())});
  // The diplomas window opens even after a failed rebuild, once the failure has been reported.
  Runtime::instance().call(this, name::Diplom);
}

}  // namespace jurnal
