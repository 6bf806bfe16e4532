// The lazily fed browse list: one page of rows, read by key position.
#include "platform/browse/browsemanager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>

#include "core/settings/globals.h"
#include "core/text/fixedtext.h"
#include "core/text/win1251.h"
#include "platform/browse/browseitemdelegate.h"
#include "platform/dialogunits.h"
#include "platform/displaytext.h"

namespace jurnal {
namespace {

// No real id is below this one, so a position with it lands before every row of its key value. It
// is used where only a key value is known.
constexpr std::int64_t kBeforeAnyId = std::numeric_limits<std::int64_t>::min();
// The scroll bar's scale: its value is the position in the order in thousandths.
constexpr int kScaleMax = 1000;
// Bytes of a text key that the value scale looks at.
constexpr int kScaleBytes = 6;

std::string toCp1251(const QString& text) {
  return utf8ToCp1251(text.toStdString());
}

// A key value on a line: numbers as they are, texts as base-256 fractions of their first bytes.
double scaleOf(const KeyValue& v) {
  // Numbers are placed as they are. A text whose first two bytes are 65 and 66 scales to 65/256 +
  // 66/65536 ≈ 0.2549. Only the first six bytes count, so texts that share them land on the same
  // point.
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  const auto& s = std::get<std::string>(v);
  double x = 0, unit = 1;
  for (int i = 0; i < kScaleBytes && i < static_cast<int>(s.size()); ++i) {
    unit /= 256;
    x += static_cast<unsigned char>(s[static_cast<std::size_t>(i)]) * unit;
  }
  return x;
}

// The key value at `fraction` of the way from `lo` to `hi` (the inverse of scaleOf).
KeyValue valueAt(double fraction, const KeyValue& lo, const KeyValue& hi) {
  const double x = scaleOf(lo) + fraction * (scaleOf(hi) - scaleOf(lo));
  // Integer keys are rounded to the nearest whole value, doubles are kept as they are, and texts
  // are rebuilt byte by byte below.
  if (std::holds_alternative<std::int64_t>(lo)) return static_cast<std::int64_t>(std::llround(x));
  if (std::holds_alternative<double>(lo)) return x;
  std::string s;
  double rest = x;
  for (int i = 0; i < kScaleBytes; ++i) {
    rest *= 256;
    // The clamp keeps a rounding error from giving a byte outside 0 to 255.
    const int byte = std::clamp(static_cast<int>(std::floor(rest)), 0, 255);
    rest -= byte;
    // A zero byte ends the text, so 0.2549... rebuilds to the two bytes 65 and 66 and stops.
    if (byte == 0) break;
    s.push_back(static_cast<char>(byte));
  }
  return s;
}

}  // namespace

BrowseManager::BrowseManager(QTableView* list, QScrollBar* scrollBar,
                             std::unique_ptr<BrowseView> view, QObject* parent)
    : QObject(parent),
      m_list(list),
      m_scrollBar(scrollBar),
      m_view(std::move(view)),
      m_model(new BrowseModel(this)),
      m_watch(new QTimer(this)) {
  // There is one locator slot per order, default until setLocator fills it.
  m_locators.resize(m_view->orderCount());
  list->setModel(m_model);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The list's own bar is off because the model holds only one page; the outside bar shows the
  // place in the whole order.
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  list->setTabKeyNavigation(false);
  list->verticalHeader()->hide();
  list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The fixed row height lets pageSize divide the viewport's height by it.
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
  list->setWordWrap(false);
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter watches the list for keys and focus, and its viewport for resizes and the wheel.
  list->installEventFilter(this);
  list->viewport()->installEventFilter(this);
  connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& index) {
            // m_settingCurrent is set while the manager moves the current index itself, so only
            // moves it did not make are handled here.
            if (m_settingCurrent || !index.isValid()) return;
            m_current = index.row();
            syncScrollBar();
            emit highlightChanged();
          });
  connect(list, &QAbstractItemView::doubleClicked, this, [this] { update(Request::Change); });
  connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (!m_popup || !m_list) return;
    m_popup->popup(m_list->viewport()->mapToGlobal(pos));
  });
  if (m_scrollBar) {
    // The bar runs from 0 to 1000, and a page step is a tenth of that.
    m_scrollBar->setRange(0, kScaleMax);
    m_scrollBar->setPageStep(kScaleMax / 10);
    m_scrollBar->setSingleStep(1);
    // Keys stay with the list and never move to the bar.
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    connect(m_scrollBar, &QAbstractSlider::actionTriggered, this, &BrowseManager::scrollBarAction);
    connect(m_scrollBar, &QAbstractSlider::sliderMoved, this, &BrowseManager::scrollBarMoved);
  }
  // The timer only starts in start(); each tick compares the view's data version with the page's.
  m_watch->setInterval(kRefreshWatchMs);
  connect(m_watch, &QTimer::timeout, this, &BrowseManager::checkForChanges);
}

BrowseManager::~BrowseManager() = default;

void BrowseManager::setColumns(const QVector<BrowseColumn>& columns, const DialogUnits& units) {
  m_model->setColumns(columns);
  if (!m_list) return;
  // Pixels per dialog unit are measured over 4 units, which keeps the fraction that one unit would
  // round away.
  m_list->setItemDelegate(new BrowseItemDelegate(units.x(4) / 4.0, m_list));
  QHeaderView* header = m_list->horizontalHeader();
  header->setStretchLastSection(false);
  header->setHighlightSections(false);
  // The widths were drawn for a narrower font than ours: a column is never narrower than its
  // header's text, its format's characters or its text field's length in the font's widest
  // letter, so no value is cut.
  const QFontMetrics cells(m_list->font());
  const QFontMetrics heads(header->font());
  // The margin, 4 + 2 × 2 dialog units in pixels, is added to the widest of the four measures.
  const int margin = units.x(4) + 2 * units.x(2);
  for (int c = 0; c < columns.size(); ++c) {
    const BrowseColumn& column = columns[c];
    const int minimum =
        std::max({heads.horizontalAdvance(column.header),
                  cells.horizontalAdvance(QString(column.formatChars, QLatin1Char('0'))),
                  cells.horizontalAdvance(column.sample),
                  cells.horizontalAdvance(widestText(cells, column.textChars))}) +
        margin;
    // A column of 10 units or less with no sample and no text length keeps its designed width even
    // when its header is wider.
    const bool sized = column.width > 10 || !column.sample.isEmpty() || column.textChars > 0;
    m_list->setColumnWidth(c, std::max(units.x(column.width), sized ? minimum : 0));
    header->setSectionResizeMode(
        c, columns[c].resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
  }
}

QTableView* BrowseManager::list() const {
  return m_list;
}

void BrowseManager::setLocator(int order, Locator locator) {
  // Orders out of range are ignored.
  if (order >= 0 && order < m_locators.size()) m_locators[order] = std::move(locator);
}

void BrowseManager::setUpdateHook(UpdateHook hook) {
  m_updateHook = std::move(hook);
  // The menu is built once, the first time a hook is set; later calls only replace the hook.
  if (m_popup) return;
  m_popup = new QMenu(m_list);
  const struct {
    const char* text;
    Request request;
  } items[] = {
      {"&Insert", Request::Insert}, {"&Change", Request::Change}, {"&Delete", Request::Delete}};
  for (const auto& item : items) {
    QAction* action = m_popup->addAction(QString::fromUtf8(item.text));
    // The object names come out as INSERT, CHANGE and DELETE.
    action->setObjectName(QString::fromUtf8(item.text).remove(QLatin1Char('&')).toUpper());
    connect(action, &QAction::triggered, this, [this, r = item.request] { update(r); });
  }
  updateControls();
}

void BrowseManager::setUpdateControls(QAbstractButton* insert, QAbstractButton* change,
                                      QAbstractButton* remove) {
  m_insert = insert;
  m_change = change;
  m_delete = remove;
  if (insert) connect(insert, &QAbstractButton::clicked, this, [this] { update(Request::Insert); });
  if (change) connect(change, &QAbstractButton::clicked, this, [this] { update(Request::Change); });
  if (remove) connect(remove, &QAbstractButton::clicked, this, [this] { update(Request::Delete); });
  updateControls();
}

void BrowseManager::start() {
  // m_started stays false during the first orderChanged. That call then always fills the page,
  // keeps rows even after a failed read, and emits emptyChanged whatever the state.
  m_started = false;
  orderChanged();
  m_started = true;
  m_watch->start();
}

void BrowseManager::orderChanged() {
  const int order = m_orderChoice ? m_orderChoice() : 0;
  // After start, choosing the order already in force keeps the page and the locator text.
  if (m_started && order == m_view->order()) return;
  m_view->setOrder(order);
  m_locatorText.clear();
  // A new order starts unfiltered from its first row, with the locator text cleared.
  m_view->setSelectionKey({});
  emit locatorChanged(m_locatorText);
  fillAt(std::nullopt, 0);
}

int BrowseManager::pageSize() const {
  if (!m_list) return 1;
  const int rowHeight = std::max(1, m_list->verticalHeader()->defaultSectionSize());
  // A 200 px viewport with 20 px rows gives 10 rows; the page never has fewer than 1.
  return std::max(1, m_list->viewport()->height() / rowHeight);
}

const BrowseRow* BrowseManager::current() const {
  const auto& rows = m_model->rows();
  if (m_current < 0 || m_current >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<std::size_t>(m_current)];
}

void BrowseManager::refill() {
  // The current record stays at its place on the page; with no current row, the page starts at the
  // first row.
  if (const BrowseRow* row = current())
    fillAt(row->position, m_current);
  else
    fillAt(std::nullopt, 0);
}

// The page is read forward from `pos`, then earlier rows fill the top, so the row at `pos` appears
// at page index `row` where enough rows exist.
void BrowseManager::fillAt(const std::optional<JurPosition>& pos, int row) {
  const int page = pageSize();
  if (!pos) {
    setRows(m_view->read(std::nullopt, Bound::Inclusive, Direction::Forward, page), 0);
    return;
  }
  std::vector<BrowseRow> after = m_view->read(pos, Bound::Inclusive, Direction::Forward, page);
  if (after.empty()) {
    // When nothing lies at or after `pos`, the last page is shown.
    toLast();
    return;
  }
  // With page 10, row 3 and 10 rows after, 3 rows are wanted before. With only 4 rows after, 6 are
  // wanted to fill the page. Row 20 is limited to 9.
  const int wantBefore = std::max(std::min(row, page - 1), page - static_cast<int>(after.size()));
  std::vector<BrowseRow> before;
  if (wantBefore > 0) before = m_view->read(pos, Bound::Exclusive, Direction::Backward, wantBefore);
  std::vector<BrowseRow> rows;
  rows.reserve(before.size() + after.size());
  // A backward read returns the nearest row first, so it is reversed before going on top.
  rows.insert(rows.end(), std::make_move_iterator(before.rbegin()),
              std::make_move_iterator(before.rend()));
  const int current = static_cast<int>(rows.size());
  rows.insert(rows.end(), std::make_move_iterator(after.begin()),
              std::make_move_iterator(after.end()));
  // Only rows past the bottom are cut. `current` is at most page - 1 because at least one row was
  // read after it, so the row at `pos` always stays.
  if (static_cast<int>(rows.size()) > page) rows.resize(static_cast<std::size_t>(page));
  setRows(std::move(rows), current);
}

void BrowseManager::setRows(std::vector<BrowseRow> rows, int current) {
  // A read that failed (the file busy or unreadable for a moment, as while another program
  // takes it over) is not an empty or shorter log: the rows shown stay, Change and Delete
  // stay as they were, and the refresh watch reads again at its next look.
  const std::uint64_t failures = m_view->readFailures();
  // A failure count that grew since the last read marks this read as failed.
  m_readAgain = failures != m_failuresSeen;
  m_failuresSeen = failures;
  // Before start, the rows are taken even after a failed read, so the list gets its first page.
  if (m_readAgain && m_started) return;
  const bool empty = rows.empty();
  m_settingCurrent = true;
  m_model->setRows(std::move(rows));
  // The current row is -1 when the page is empty, and is otherwise limited to the rows present.
  m_current = empty ? -1 : std::clamp(current, 0, rowCount() - 1);
  if (m_list && !empty) m_list->setCurrentIndex(m_model->index(m_current, 0));
  m_settingCurrent = false;
  // checkForChanges compares the view's data version with the one recorded here.
  m_version = m_view->dataVersion();
  updateControls();
  syncScrollBar();
  // emptyChanged fires only when emptiness flips, except before start, so listeners always get the
  // first state.
  if (empty != m_wasEmpty || !m_started) emit emptyChanged(empty);
  m_wasEmpty = empty;
  emit highlightChanged();
}

void BrowseManager::setCurrentRow(int row) {
  if (row < 0 || row >= rowCount() || row == m_current) return;
  m_settingCurrent = true;
  m_current = row;
  if (m_list) m_list->setCurrentIndex(m_model->index(row, 0));
  m_settingCurrent = false;
  syncScrollBar();
  emit highlightChanged();
}

// Shifts the page by `rows` records (down when positive) keeping the highlight on its record
// while that stays on the page. The page is refilled in one model reset.
void BrowseManager::scrollBy(int rows) {
  const auto& page = m_model->rows();
  if (page.empty() || rows == 0) return;
  const int size = pageSize();
  std::vector<BrowseRow> now(page.begin(), page.end());
  int current = m_current;
  if (rows > 0) {
    std::vector<BrowseRow> more =
        m_view->read(now.back().position, Bound::Exclusive, Direction::Forward, rows);
    if (more.empty()) return;
    now.insert(now.end(), std::make_move_iterator(more.begin()),
               std::make_move_iterator(more.end()));
    const int drop = std::max(0, static_cast<int>(now.size()) - size);
    now.erase(now.begin(), now.begin() + drop);
    // Current can go below 0 when its record scrolls off the top; the clamp below moves it to row
    // 0.
    current -= drop;
  } else {
    std::vector<BrowseRow> more =
        m_view->read(now.front().position, Bound::Exclusive, Direction::Backward, -rows);
    if (more.empty()) return;
    const int added = static_cast<int>(more.size());
    std::vector<BrowseRow> merged;
    merged.reserve(more.size() + now.size());
    merged.insert(merged.end(), std::make_move_iterator(more.rbegin()),
                  std::make_move_iterator(more.rend()));
    merged.insert(merged.end(), std::make_move_iterator(now.begin()),
                  std::make_move_iterator(now.end()));
    if (static_cast<int>(merged.size()) > size) merged.resize(static_cast<std::size_t>(size));
    now = std::move(merged);
    current += added;
  }
  // setRows limits current again to the rows actually present.
  setRows(std::move(now), std::clamp(current, 0, size - 1));
}

void BrowseManager::moveBy(int rows) {
  if (rowCount() == 0 || rows == 0) return;
  const int target = m_current + rows;
  // A target inside the page only moves the highlight; no read is made.
  if (target >= 0 && target < rowCount()) {
    setCurrentRow(target);
    return;
  }
  if (target < 0) {
    // Past the top, the page scrolls by the overshoot and the top row is highlighted. From row 0,
    // Up scrolls by -1.
    scrollBy(target);
    setCurrentRow(0);
  } else {
    // Past the bottom, the page scrolls by the overshoot beyond the last row and the last row is
    // highlighted. With 10 rows and current 9, Down scrolls by 1.
    scrollBy(target - (rowCount() - 1));
    setCurrentRow(rowCount() - 1);
  }
}

void BrowseManager::pageDown() {
  if (rowCount() == 0) return;
  const BrowseRow before = *current();
  scrollBy(pageSize());
  // When the highlight is still on the same record, as at the end of the order, Page Down moves it
  // to the last row instead.
  if (current() && current()->position.id == before.position.id) setCurrentRow(rowCount() - 1);
}

void BrowseManager::pageUp() {
  if (rowCount() == 0) return;
  const BrowseRow before = *current();
  scrollBy(-pageSize());
  // When the highlight is still on the same record, as at the start of the order, Page Up moves it
  // to the first row instead.
  if (current() && current()->position.id == before.position.id) setCurrentRow(0);
}

void BrowseManager::toFirst() {
  fillAt(std::nullopt, 0);
}

void BrowseManager::toLast() {
  std::vector<BrowseRow> back =
      m_view->read(std::nullopt, Bound::Inclusive, Direction::Backward, pageSize());
  std::reverse(back.begin(), back.end());
  const int last = static_cast<int>(back.size()) - 1;
  setRows(std::move(back), last);
}

void BrowseManager::typeCharacter(QChar c) {
  // value() gives a default locator for an order that has no slot.
  const Locator& locator = m_locators.value(m_view->order());
  switch (locator.kind) {
    case LocatorKind::None:
      return;
    case LocatorKind::Step: {
      // The next row if it begins with the letter, else the first name not less than it.
      if (rowCount() == 0) return;
      moveBy(1);
      const std::string letter = upperCp1251(toCp1251(QString(c)));
      const BrowseRow* row = current();
      const auto* key = row ? std::get_if<std::string>(&row->position.key) : nullptr;
      if (key && key->starts_with(letter)) return;
      // The letter is upper-cased in CP1251, and kBeforeAnyId places the page's top at the first
      // key not less than the letter.
      fillAt(JurPosition{KeyValue(letter), kBeforeAnyId}, 0);
      return;
    }
    case LocatorKind::SelectionKey:
    case LocatorKind::Incremental:
      // Characters beyond kLocatorMax are dropped.
      if (m_locatorText.size() >= kLocatorMax) return;
      m_locatorText.append(c);
      applyLocator();
      return;
  }
}

void BrowseManager::backspace() {
  const Locator& locator = m_locators.value(m_view->order());
  if (locator.kind != LocatorKind::SelectionKey && locator.kind != LocatorKind::Incremental) return;
  if (m_locatorText.isEmpty()) return;
  m_locatorText.chop(1);
  applyLocator();
}

void BrowseManager::applyLocator() {
  const Locator& locator = m_locators.value(m_view->order());
  if (locator.kind == LocatorKind::SelectionKey) {
    // The text becomes the view's selection key, and the filtered list is shown from its top.
    m_view->setSelectionKey(toCp1251(m_locatorText));
    fillAt(std::nullopt, 0);
  } else if (locator.kind == LocatorKind::Incremental && locator.value) {
    // When the text gives no key value, the page stays; the text is still reported below.
    if (const std::optional<KeyValue> value = locator.value(m_locatorText))
      fillAt(JurPosition{*value, kBeforeAnyId}, 0);
  }
  emit locatorChanged(m_locatorText);
}

void BrowseManager::update(Request request) {
  // A second request is ignored while a form is open or no hook is set.
  if (!m_updateHook || m_updating) return;
  // Change and Delete need a row; Insert also works on an empty list.
  if (request != Request::Insert && rowCount() == 0) return;
  std::optional<std::int64_t> id;
  if (const BrowseRow* row = current()) {
    // The form gets the stored record, not the row: the row may be stale or abridged.
    id = row->position.id;
    // When the record can no longer be fetched, the list is refilled and no form opens.
    if (!m_view->reload(*id)) {
      refill();
      return;
    }
  }
  m_updating = true;
  const int keepRow = std::max(0, m_current);
  // The reply may come after the manager is gone; the QPointer turns it into a no-op then.
  QPointer<BrowseManager> self(this);
  m_updateHook(request, [self, request, id, keepRow](Response response) {
    if (!self) return;
    self->m_updating = false;
    std::optional<JurPosition> pos;
    // After a completed Insert or Change, the page is rebuilt around the record in the buffer.
    // After a Delete or a cancel, the page is refilled from the current row.
    if (response == Response::Completed && request != Request::Delete)
      pos = self->m_view->positionOfBuffer(request == Request::Change ? id : std::nullopt);
    if (pos)
      self->fillAt(pos, keepRow);
    else
      self->refill();
    if (self->m_list) self->m_list->setFocus();
    emit self->updated(request, response);
  });
}

void BrowseManager::updateControls() {
  const bool rows = rowCount() > 0;
  if (m_change) m_change->setEnabled(rows);
  if (m_delete) m_delete->setEnabled(rows);
  if (m_popup) {
    const auto actions = m_popup->actions();
    // The loop starts at action 1 because action 0 is Insert, which stays enabled; the others need
    // a row.
    for (int i = 1; i < actions.size(); ++i) actions[i]->setEnabled(rows);
  }
}

void BrowseManager::checkForChanges() {
  // No check runs while the list is hidden or a form is open.
  if (!m_list || !m_list->isVisible() || m_updating) return;
  // After a failed read, every tick reads again until a read succeeds.
  if (m_readAgain || m_view->dataVersion() != m_version) refill();
}

void BrowseManager::syncScrollBar() {
  if (!m_scrollBar) return;
  const BrowseRow* row = current();
  m_scrollBar->setEnabled(row != nullptr);
  int value = 0;
  if (row) {
    const auto first = m_view->read(std::nullopt, Bound::Inclusive, Direction::Forward, 1);
    const auto last = m_view->read(std::nullopt, Bound::Inclusive, Direction::Backward, 1);
    if (!first.empty() && !last.empty()) {
      // The thumb reaches an end only on the first or last record; any other row gets 1 to 999.
      // With integer keys from 0 to 1000, a row with key 500 gives 500.
      if (row->position.id == last.front().position.id) {
        value = kScaleMax;
      } else if (row->position.id != first.front().position.id) {
        const double lo = scaleOf(first.front().position.key);
        const double hi = scaleOf(last.front().position.key);
        const double x = scaleOf(row->position.key);
        // When the ends' keys place no higher than each other, as with texts whose first six bytes
        // match, the thumb stays at 0.
        if (hi > lo)
          value = std::clamp(static_cast<int>(std::lround((x - lo) / (hi - lo) * kScaleMax)), 1,
                             kScaleMax - 1);
      }
    }
  }
  // Blocking signals keeps setValue from firing sliderMoved and moving the list again.
  const QSignalBlocker block(m_scrollBar);
  m_scrollBar->setValue(value);
}

void BrowseManager::scrollBarAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      moveBy(1);
      break;
    case QAbstractSlider::SliderSingleStepSub:
      moveBy(-1);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      pageDown();
      break;
    case QAbstractSlider::SliderPageStepSub:
      pageUp();
      break;
    case QAbstractSlider::SliderToMinimum:
      toFirst();
      break;
    case QAbstractSlider::SliderToMaximum:
      toLast();
      break;
    default:
      // Other actions, such as dragging, are handled by scrollBarMoved.
      return;
  }
  // The slider applies its own step after this signal; put the thumb back where the list is.
  QTimer::singleShot(0, this, &BrowseManager::syncScrollBar);
}

void BrowseManager::scrollBarMoved(int value) {
  if (value <= 0) {
    toFirst();
  } else if (value >= kScaleMax) {
    toLast();
  } else {
    const auto first = m_view->read(std::nullopt, Bound::Inclusive, Direction::Forward, 1);
    const auto last = m_view->read(std::nullopt, Bound::Inclusive, Direction::Backward, 1);
    if (first.empty() || last.empty()) return;
    // The thumb's fraction becomes a key between the ends. With integer keys from 100 to 300,
    // value 250 gives 150.
    const KeyValue key = valueAt(static_cast<double>(value) / kScaleMax, first.front().position.key,
                                 last.front().position.key);
    // The page starts at the first row whose key is not less than that value.
    fillAt(JurPosition{key, kBeforeAnyId}, 0);
  }
  // Dragging keeps the thumb where the user holds it.
  const QSignalBlocker block(m_scrollBar);
  m_scrollBar->setValue(value);
}

bool BrowseManager::handleKey(QKeyEvent* event) {
  // The keypad modifier is ignored, so keypad keys act like the main ones.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  switch (event->key()) {
    case Qt::Key_Up:
      moveBy(-1);
      return true;
    case Qt::Key_Down:
      moveBy(1);
      return true;
    case Qt::Key_PageUp:
      pageUp();
      return true;
    case Qt::Key_PageDown:
      pageDown();
      return true;
    case Qt::Key_Home:
      toFirst();
      return true;
    case Qt::Key_End:
      toLast();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (mods & Qt::ControlModifier && m_updateHook) {
        update(Request::Change);
        return true;
      }
      // Plain Enter is not consumed and passes on to the list.
      return false;
    case Qt::Key_Insert:
      if (!m_updateHook) return false;
      update(Request::Insert);
      return true;
    case Qt::Key_Delete:
      if (!m_updateHook) return false;
      update(Request::Delete);
      return true;
    case Qt::Key_Backspace:
      backspace();
      return true;
    default:
      break;
  }
  // A character typed with Ctrl, Alt or Meta is a shortcut, not locator input.
  if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event->text();
  // Only a single printable character feeds the locator.
  if (text.size() != 1 || !text[0].isPrint()) return false;
  typeCharacter(text[0]);
  return true;
}

bool BrowseManager::eventFilter(QObject* watched, QEvent* event) {
  if (!m_list) return false;
  if (watched == m_list) {
    if (event->type() == QEvent::KeyPress) return handleKey(static_cast<QKeyEvent*>(event));
    // Gaining focus checks for changes at once rather than at the timer's next tick.
    if (event->type() == QEvent::FocusIn) checkForChanges();
  } else if (watched == m_list->viewport()) {
    if (event->type() == QEvent::Resize && m_started) {
      // A resize refills when the rows that fit differ from the rows shown, or when the list is
      // empty.
      if (pageSize() != rowCount() || rowCount() == 0) refill();
    } else if (event->type() == QEvent::Wheel) {
      // angleDelta is in eighths of a degree, so a typical 120 notch gives 3 rows. Turning away
      // from the user (positive) scrolls up.
      const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y() / 40;
      scrollBy(-steps);
      // The wheel is consumed so the list does not scroll itself.
      return true;
    }
  }
  return false;
}

int BrowseManager::columnsWidth() const {
  int total = 0;
  for (int c = 0; m_list && c < m_model->columnCount(); ++c) total += m_list->columnWidth(c);
  return total;
}

void fitWindowToColumns(QWidget* window, QTableView* list, int columnsWidth, QSize designed) {
  // The layouts were drawn for a narrower font: where the columns' values do not fit the list
  // at the designed size, the window's designed width grows by the difference (the resizer
  // stretches the list with it), so no value is cut and no sideways scrolling is needed.
  const int frame = 2 * list->frameWidth();
  // With columns of 600 px, a frame of 2 and a list 550 px wide, extra is 52 and the window grows
  // by 52.
  const int extra = columnsWidth + frame - list->width();
  if (extra <= 0) return;
  const QSize wider = designed + QSize(extra, 0);
  window->setMinimumSize(wider);
  // The minimum size keeps the window from shrinking below the wider size, and a window already
  // larger keeps its size.
  window->resize(wider.expandedTo(window->size()));
}

}  // namespace jurnal
