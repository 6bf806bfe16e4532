// The awards window.
#include "awards/awardswindow.h"

#include <iterator>
#include <optional>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "awards/awardsmodel.h"
#include "core/adif/adifbands.h"
#include "core/awards/awardrules.h"
#include "core/confirm/confirmrule.h"
#include "core/daytime.h"
#include "core/files/contactchanges.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/knowledge/countrybook.h"
#include "core/knowledge/entitytable.h"
#include "core/settings/confirmsettings.h"
#include "core/settings/globals.h"
#include "platform/countrytext.h"
#include "platform/displaytext.h"
#include "platform/errormanager.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"

namespace jurnal {
namespace {

// How often the window asks the worker to follow the log's changes: a change shows within a
// second.
constexpr int kFollowMs = 500;

struct TabDesc {
  Award award;
  const char* caption;
};
constexpr TabDesc kTabs[] = {{Award::Dxcc, "DXCC"},       {Award::Waz, "WAZ"},
                             {Award::Wac, "WAC / Р-6-К"}, {Award::Wpx, "WPX"},
                             {Award::Itu, "ITU"},         {Award::R15r, "Р-15-Р"}};

constexpr const char* kModeCaptions[] = {"Все", "CW", "Телефон", "Цифровые"};

// Six continents by their two letters, as WAC and Р-6-К count them.
QString continentName(const std::string& key) {
  static const struct {
    const char* key;
    const char* name;
  } kNames[] = {{"EU", "Европа"},           {"AS", "Азия"},          {"AF", "Африка"},
                {"NA", "Северная Америка"}, {"SA", "Южная Америка"}, {"OC", "Океания"}};
  for (const auto& n : kNames)
    if (key == n.key) return QString::fromUtf8(n.name);
  return {};
}

// An entity's name from the country file in use (Russian where the program's table has one):
// a file that renames an entity renames it here at the next count.
QString entityNameOf(const CountryBook& book, int dxcc) {
  for (const CountryEntity& e : book.entities())
    if (e.dxcc == dxcc && !e.starred) return entityName(e);
  const char* russian = entityNameRussian(dxcc);
  return russian ? QString::fromUtf8(russian) : QString();
}

QString qslMarks(unsigned bits) {
  QStringList marks;
  if (bits & ConfirmRule::kPaper) marks << QStringLiteral("карточка");
  if (bits & ConfirmRule::kLotw) marks << QStringLiteral("LoTW");
  if (bits & ConfirmRule::kEqsl) marks << QStringLiteral("eQSL");
  return marks.join(QStringLiteral(", "));
}

QString timeText(std::int32_t uts) {
  const std::optional<ClockTime> t = clockFromTime(uts);
  return t ? QStringLiteral("%1:%2")
                 .arg(t->hour, 2, 10, QLatin1Char('0'))
                 .arg(t->minute, 2, 10, QLatin1Char('0'))
           : QString();
}

}  // namespace

AwardsWindow::AwardsWindow(ContextPtr context) : Procedure(name::Awards, std::move(context)) {
  setPlacement(Placement::MdiChild);
  setResizable(true);
  // The window's own thread holds the log for the contact form it calls; the worker reads
  // through a connection of its own.
  setHoldsJurnal(true);
}

AwardsWindow::~AwardsWindow() {
  stopWorker();
}

QTableWidget* AwardsWindow::contactList() const {
  return m_contacts;
}

void AwardsWindow::closeFiles() {
  stopWorker();
}

QWidget* AwardsWindow::buildTop(QWidget* parent) {
  auto* top = new QWidget(parent);
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(0, 0, 0, 0);
  auto* modeLabel = new QLabel(QStringLiteral("&Вид работы:"), top);
  m_mode = new QComboBox(top);
  m_mode->setObjectName(QStringLiteral("MODE"));
  for (const char* c : kModeCaptions) m_mode->addItem(QString::fromUtf8(c));
  modeLabel->setBuddy(m_mode);
  m_challenge = new QLabel(top);
  m_challenge->setObjectName(QStringLiteral("CHALLENGE"));
  m_state = new QLabel(QStringLiteral("подсчёт…"), top);
  m_state->setObjectName(QStringLiteral("STATE"));
  row->addWidget(modeLabel);
  row->addWidget(m_mode);
  row->addSpacing(16);
  row->addWidget(m_challenge);
  row->addStretch(1);
  row->addWidget(m_state);
  connect(m_mode, &QComboBox::currentIndexChanged, this, &AwardsWindow::showAward);
  return top;
}

QWidget* AwardsWindow::createWindow() {
  auto* w = new QWidget;
  w->setWindowTitle(QStringLiteral("Дипломы"));
  auto* column = new QVBoxLayout(w);
  column->addWidget(buildTop(w));

  m_tabs = new QTabBar(w);
  m_tabs->setObjectName(QStringLiteral("AWARDS"));
  m_tabs->setExpanding(false);
  for (const TabDesc& t : kTabs) m_tabs->addTab(QString::fromUtf8(t.caption));
  connect(m_tabs, &QTabBar::currentChanged, this, &AwardsWindow::showAward);
  column->addWidget(m_tabs);

  m_model = new AwardsModel(this);
  m_matrix = new QTableView(w);
  m_matrix->setObjectName(QStringLiteral("MATRIX"));
  m_matrix->setModel(m_model);
  m_matrix->setSelectionMode(QAbstractItemView::SingleSelection);
  m_matrix->setSelectionBehavior(QAbstractItemView::SelectItems);
  m_matrix->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_matrix->verticalHeader()->hide();
  m_matrix->setSortingEnabled(true);
  m_matrix->horizontalHeader()->setSortIndicator(AwardsModel::kPrefixColumn, Qt::AscendingOrder);
  sizeColumns();
  connect(m_matrix, &QAbstractItemView::doubleClicked, this, &AwardsWindow::listCell);
  column->addWidget(m_matrix, 3);

  auto* listLabel = new QLabel(QStringLiteral("&Связи ячейки (Enter — изменить связь):"), w);
  column->addWidget(listLabel);
  m_contacts = new QTableWidget(0, 6, w);
  m_contacts->setObjectName(QStringLiteral("CONTACTS"));
  m_contacts->setHorizontalHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Время"),
                                         QStringLiteral("Позывной"), QStringLiteral("Диапазон"),
                                         QStringLiteral("Вид"), QStringLiteral("QSL")});
  m_contacts->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_contacts->setSelectionMode(QAbstractItemView::SingleSelection);
  m_contacts->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_contacts->verticalHeader()->hide();
  m_contacts->horizontalHeader()->setStretchLastSection(true);
  listLabel->setBuddy(m_contacts);
  connect(m_contacts, &QAbstractItemView::doubleClicked, this, &AwardsWindow::changeContact);
  column->addWidget(m_contacts, 1);

  auto* close = new QPushButton(QStringLiteral("Закрыть"), w);
  close->setObjectName(QStringLiteral("CLOSE"));
  connect(close, &QPushButton::clicked, this, &AwardsWindow::requestClose);
  column->addWidget(close, 0, Qt::AlignHCenter);
  connectKeys(w);
  return w;
}

// Columns wide enough for their longest value, without measuring rows (WPX has thousands): a
// prefix, 24 letters of a name (the column takes what the window has beyond), a count, and a
// totals cell "999/999"; the list is as wide as its columns, so the window opens showing every
// band.
void AwardsWindow::sizeColumns() {
  const QFontMetrics fm(m_matrix->font());
  QHeaderView* header = m_matrix->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setSectionResizeMode(AwardsModel::kNameColumn, QHeaderView::Stretch);
  const int pad = fm.horizontalAdvance(QLatin1Char('W'));
  const auto width = [&](const QString& text) { return fm.horizontalAdvance(text) + pad; };
  const int arrow = fm.height();  // room for the sort indicator
  header->resizeSection(AwardsModel::kPrefixColumn, width(QStringLiteral("Префикс")) + arrow);
  header->resizeSection(AwardsModel::kWorkedColumn, width(QStringLiteral("Раб.")) + arrow);
  header->resizeSection(AwardsModel::kConfirmedColumn, width(QStringLiteral("Подт.")) + arrow);
  const int cell = width(QStringLiteral("999/999"));
  for (int c = AwardsModel::kFirstBandColumn; c <= AwardsModel::kAnyBandColumn; ++c)
    header->resizeSection(c, cell);
  const int name = width(QString(24, QLatin1Char('a')));
  int total = name + m_matrix->verticalScrollBar()->sizeHint().width() + 2 * m_matrix->frameWidth();
  for (int c = 0; c < AwardsModel::kColumnCount; ++c)
    if (c != AwardsModel::kNameColumn) total += header->sectionSize(c);
  m_matrix->setMinimumWidth(total);
  m_matrix->setWordWrap(false);
  m_matrix->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_matrix->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
}

// Enter on a cell lists its contacts, Enter in the list changes the contact; Ctrl+PgDown and
// Ctrl+PgUp step through the awards, as through the tabs of any window.
void AwardsWindow::connectKeys(QWidget* w) {
  const auto onEnter = [this](QAbstractItemView* view, void (AwardsWindow::*act)()) {
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
      auto* s = new QShortcut(key, view);
      s->setContext(Qt::WidgetShortcut);
      connect(s, &QShortcut::activated, this, act);
    }
  };
  onEnter(m_matrix, &AwardsWindow::listCell);
  onEnter(m_contacts, &AwardsWindow::changeContact);
  const auto step = [this](int by) {
    if (m_tabs)
      m_tabs->setCurrentIndex((m_tabs->currentIndex() + by + m_tabs->count()) % m_tabs->count());
  };
  auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), w);
  next->setContext(Qt::WidgetWithChildrenShortcut);
  connect(next, &QShortcut::activated, this, [step] { step(1); });
  auto* prev = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), w);
  prev->setContext(Qt::WidgetWithChildrenShortcut);
  connect(prev, &QShortcut::activated, this, [step] { step(-1); });
}

void AwardsWindow::windowOpened() {
  startWorker();
  if (m_matrix) m_matrix->setFocus();
}

void AwardsWindow::aboutToEnd() {
  stopWorker();
}

void AwardsWindow::startWorker() {
  const std::string ini = FileManager::folder().empty() ? std::string("config.ini")
                                                        : FileManager::folder() + "/config.ini";
  m_thread = new QThread(this);
  m_thread->setObjectName(QStringLiteral("awards"));
  m_worker = new AwardsWorker(FileManager::jurnal().makeDriver(), loadConfirmRule(ini));
  m_worker->moveToThread(m_thread);
  connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
  connect(m_worker, &AwardsWorker::counted, this, &AwardsWindow::counted);
  connect(m_worker, &AwardsWorker::failed, this, [this](const QString& text) {
    if (m_state) m_state->setText(QStringLiteral("ошибка чтения журнала: ") + text);
  });
  connect(m_worker, &AwardsWorker::contactsRead, this, &AwardsWindow::fillContacts);
  m_thread->start();
  const std::uint64_t at = ContactChanges::shared().sequence();
  AwardsWorker* worker = m_worker;
  QMetaObject::invokeMethod(
      worker, [worker, at] { worker->start(at); }, Qt::QueuedConnection);
  m_poll = new QTimer(this);
  m_poll->setInterval(kFollowMs);
  connect(m_poll, &QTimer::timeout, this, &AwardsWindow::poll);
  m_poll->start();
}

void AwardsWindow::stopWorker() {
  if (m_poll) m_poll->stop();
  if (!m_thread) return;
  m_worker->stop();
  m_thread->quit();
  m_thread->wait();
  m_thread = nullptr;
  m_worker = nullptr;  // deleted with the thread's end
}

void AwardsWindow::poll() {
  if (!m_worker) return;
  AwardsWorker* worker = m_worker;
  QMetaObject::invokeMethod(
      worker, [worker] { worker->follow(); }, Qt::QueuedConnection);
}

void AwardsWindow::counted(const AwardsWorker::SnapshotPtr& snapshot, double seconds) {
  m_snapshot = snapshot;
  m_lastSeconds = seconds;
  for (const Award a : kAllAwards) m_names[static_cast<std::size_t>(a)] = namesOf(a);
  if (m_state)
    m_state->setText(QStringLiteral("связей учтено: %1").arg(snapshot ? snapshot->contacts : 0));
  showAward();
}

QStringList AwardsWindow::namesOf(Award award) const {
  QStringList names;
  if (!m_snapshot) return names;
  const auto& keys = m_snapshot->keys[static_cast<std::size_t>(award)];
  const std::shared_ptr<const CountryBook> book = sharedCountryBook();
  names.reserve(static_cast<qsizetype>(keys.size()));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int item = static_cast<int>(i);
    switch (award) {
      case Award::Dxcc:
        names << entityNameOf(*book, fixedItemEntities(award, item).front());
        break;
      case Award::R15r:
        // The RSFSR is three entities; the other republics are named as their entity.
        names << (keys[i] == "UA" ? QStringLiteral("РСФСР (Россия)")
                                  : entityNameOf(*book, fixedItemEntities(award, item).front()));
        break;
      case Award::Wac:
        names << continentName(keys[i]);
        break;
      case Award::Waz:
        names << QStringLiteral("Зона CQ %1").arg(item + 1);
        break;
      case Award::Itu:
        names << QStringLiteral("Зона ITU %1").arg(item + 1);
        break;
      case Award::Wpx:
        names << QString();
        break;
    }
  }
  return names;
}

Award AwardsWindow::currentAward() const {
  const int tab = m_tabs ? m_tabs->currentIndex() : 0;
  return tab >= 0 && tab < static_cast<int>(std::size(kTabs)) ? kTabs[tab].award : Award::Dxcc;
}

ModeFilter AwardsWindow::currentFilter() const {
  const int f = m_mode ? m_mode->currentIndex() : 0;
  return f >= 0 && f < kModeFilterCount ? static_cast<ModeFilter>(f) : ModeFilter::All;
}

void AwardsWindow::showAward() {
  if (!m_model || !m_snapshot) return;
  const Award award = currentAward();
  const ModeFilter filter = currentFilter();
  // The cell under the cursor stays under it across a recount.
  const QModelIndex current = m_matrix ? m_matrix->currentIndex() : QModelIndex();
  const int item = current.isValid() ? m_model->itemOfRow(current.row()) : -2;
  const std::string key = item >= 0 ? m_model->keyOf(item) : std::string();
  const bool sameAward = m_model->award() == award;
  m_model->show(m_snapshot, award, filter, m_names[static_cast<std::size_t>(award)]);
  if (current.isValid() && sameAward) {
    for (int row = 0; row < m_model->rowCount(); ++row) {
      const int i = m_model->itemOfRow(row);
      if ((item < 0 && i < 0) || (i >= 0 && m_model->keyOf(i) == key)) {
        m_matrix->setCurrentIndex(m_model->index(row, current.column()));
        break;
      }
    }
  }
  const ChallengePoints& c = m_snapshot->challenge[static_cast<std::size_t>(filter)];
  if (m_challenge)
    m_challenge->setText(
        award == Award::Dxcc
            ? QStringLiteral("DXCC Challenge: %1 (сработано %2)").arg(c.confirmed).arg(c.worked)
            : QString());
  emit shown();
}

void AwardsWindow::listCell() {
  if (!m_matrix || !m_worker) return;
  const QModelIndex index = m_matrix->currentIndex();
  if (!index.isValid()) return;
  const int item = m_model->itemOfRow(index.row());
  const int band = AwardsModel::bandOfColumn(index.column());
  if (item < 0) return;
  AwardsWorker* worker = m_worker;
  const Award award = m_model->award();
  const ModeFilter filter = m_model->filter();
  const std::string prefix = m_model->keyOf(item);
  // Any column that is no band's (prefix, name, counts) lists the item on every band.
  const int onBand = band == -2 ? -1 : band;
  QMetaObject::invokeMethod(
      worker, [=] { worker->readContacts(award, item, prefix, onBand, filter); },
      Qt::QueuedConnection);
}

void AwardsWindow::fillContacts(const std::vector<AwardContact>& contacts) {
  if (!m_contacts) return;
  m_cellContacts = contacts;
  m_contacts->setRowCount(static_cast<int>(contacts.size()));
  for (int row = 0; row < static_cast<int>(contacts.size()); ++row) {
    const AwardContact& c = contacts[static_cast<std::size_t>(row)];
    const QString values[] = {shortDateText(c.date),          timeText(c.uts),
                              QString::fromStdString(c.call), QString::fromStdString(c.band),
                              QString::fromStdString(c.mode), qslMarks(c.qsl)};
    for (int col = 0; col < 6; ++col)
      m_contacts->setItem(row, col, new QTableWidgetItem(values[col]));
  }
  m_contacts->resizeColumnsToContents();
  if (!contacts.empty()) m_contacts->setCurrentCell(0, 0);
  emit contactsShown();
}

void AwardsWindow::changeContact() {
  if (!m_contacts) return;
  const int row = m_contacts->currentRow();
  if (row < 0 || row >= static_cast<int>(m_cellContacts.size())) return;
  Runtime& runtime = Runtime::instance();
  if (!runtime.registry().has(name::UpdateJurnal)) {
    ErrorManager::instance().notice(MessageCode::FormUnavailable, {name::UpdateJurnal});
    return;
  }
  ThreadFiles& files = context().files();
  JurnalStore* file = files.jurnalStore();
  const std::int64_t id = m_cellContacts[static_cast<std::size_t>(row)].id;
  const std::optional<JurnalRecord> rec = file ? file->fetch(id) : std::nullopt;
  if (!rec) {
    listCell();  // removed meanwhile: the list is read again
    return;
  }
  // The form changes the contact in this thread's buffer, by its row id.
  files.jurnal = *rec;
  files.jurnalId = id;
  globals().request = Request::Change;
  QPointer<AwardsWindow> self(this);
  runtime.call(this, name::UpdateJurnal, [self](Response) {
    if (!self) return;
    self->poll();      // the change shows now, not at the next tick
    self->listCell();  // and the cell's list follows it
    if (self->m_contacts) self->m_contacts->setFocus();
  });
}

}  // namespace jurnal
