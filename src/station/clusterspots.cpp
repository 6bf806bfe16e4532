// The DX cluster's spots window: built with Qt's layouts (it grows with the window), its list
// fed in time slices from the shared link.
#include "station/clusterspots.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/adif/adifbands.h"
#include "core/cluster/spotmode.h"
#include "core/files/jurnalstore.h"
#include "core/files/threadfiles.h"
#include "core/files/workedstatus.h"
#include "core/knowledge/countrybook.h"
#include "core/messages.h"
#include "core/rigreading.h"
#include "core/settings/confirmsettings.h"
#include "platform/countrytext.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/newcontactseed.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"
#include "platform/stationstate.h"
#include "station/clusterservice.h"
#include "station/spotfilter.h"
#include "station/spotlistmodel.h"
#include "station/stationservice.h"

namespace jurnal {

namespace {

constexpr const char* kBands[] = {"160m", "80m", "60m", "40m", "30m", "20m", "17m",
                                  "15m",  "12m", "10m", "6m",  "2m",  "70cm"};
constexpr const char* kContinents[] = {"EU", "AS", "AF", "NA", "SA", "OC", "AN"};
constexpr std::size_t kMaxCachedNeeds = 20000;  // a day of spots; then the cache starts over
constexpr int kLogWatchMs = 1000;

QString tr8(const char* text) {
  return QString::fromUtf8(text);
}

QString message(MessageCode code, std::initializer_list<std::string_view> values = {}) {
  return QString::fromStdString(messageWith(code, values));
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->addItem(tr8("Все"));
  box->addItems(items);
  return box;
}

QLabel* prompt(QWidget* parent, const char* text, QWidget* buddy) {
  auto* label = new QLabel(tr8(text), parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

ClusterSpots::ClusterSpots(ContextPtr context) : Procedure(name::ClusterSpots, std::move(context)) {
  setPlacement(Placement::MdiChild);
  setResizable(true);
  setHoldsJurnal(true);
}

ClusterSpots::~ClusterSpots() = default;

bool ClusterSpots::openFiles() {
  if (JurnalStore* log = context().files().jurnalStore())
    m_status = std::make_unique<WorkedStatus>(*log);
  if (m_status) m_status->setRule(loadConfirmRule(iniFilePath().toStdString()));
  return true;
}

void ClusterSpots::closeFiles() {
  m_status.reset();
}

QWidget* ClusterSpots::createWindow() {
  auto* window = new QWidget;
  window->setWindowTitle(tr8("DX-кластер"));
  window->resize(860, 480);
  auto* top = new QHBoxLayout;
  m_state = new QLabel(window);
  m_state->setObjectName(QStringLiteral("CLUSTER:STATE"));
  m_state->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_link = new QPushButton(window);
  m_link->setObjectName(QStringLiteral("CLUSTER:LINK"));
  connect(m_link, &QPushButton::clicked, this, &ClusterSpots::toggleLink);
  top->addWidget(m_state, 1);
  top->addWidget(m_link);

  auto* tabs = new QTabWidget(window);
  tabs->setObjectName(QStringLiteral("CLUSTER:TABS"));
  tabs->addTab(buildSpotsPage(), tr8("&Споты"));
  tabs->addTab(buildConsolePage(), tr8("К&онсоль"));

  auto* layout = new QVBoxLayout(window);
  layout->addLayout(top);
  layout->addWidget(tabs, 1);

  m_work = new QTimer(window);
  m_work->setSingleShot(true);
  connect(m_work, &QTimer::timeout, this, &ClusterSpots::work);
  m_logWatch = new QTimer(window);
  m_logWatch->setInterval(kLogWatchMs);
  connect(m_logWatch, &QTimer::timeout, this, &ClusterSpots::checkLog);

  ClusterService& service = ClusterService::instance();
  connect(&service, &ClusterService::spotReceived, this, &ClusterSpots::queueSpot);
  connect(&service, &ClusterService::lineReceived, this, &ClusterSpots::appendConsole);
  connect(&service, &ClusterService::stateChanged, this, &ClusterSpots::showState);
  connect(&StationService::instance(), &StationService::rigTuneFailed, this,
          [this](const QString& why) { m_state->setText(why); });
  // The spot to send is of the frequency the rig is on, unless one is being typed.
  connect(&StationState::instance(), &StationState::rigChanged, this, &ClusterSpots::followRig);
  for (const QString& line : service.consoleLines()) appendConsole(line);
  for (const ClusterSpot& spot : service.spots()) m_incoming.push_back(spot);
  return window;
}

QWidget* ClusterSpots::buildSpotsPage() {
  auto* page = new QWidget;
  QStringList bands;
  for (const char* b : kBands) bands << QString::fromLatin1(b);
  QStringList continents;
  for (const char* c : kContinents) continents << QString::fromLatin1(c);
  m_band = combo(page, "SPOTS:BAND", bands);
  m_group = combo(page, "SPOTS:GROUP", {tr8("CW"), tr8("Телефон"), tr8("Цифровые")});
  m_continent = combo(page, "SPOTS:CONTINENT", continents);
  m_onlyNew = new QCheckBox(tr8("Только &новые"), page);
  m_onlyNew->setObjectName(QStringLiteral("SPOTS:ONLYNEW"));

  m_model = new SpotListModel(this);
  m_filter = new SpotFilter(m_model, this);
  m_list = new QTableView(page);
  m_list->setObjectName(QStringLiteral("SPOTS:LIST"));
  m_list->setModel(m_filter);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setTabKeyNavigation(false);
  m_list->verticalHeader()->hide();
  // Fixed row heights: a thousand rows scroll without measuring each.
  m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
  m_list->horizontalHeader()->setStretchLastSection(true);
  // No column narrower than its title.
  const int widths[] = {44, 64, 90, 150, 56, 48, 170, 200};
  const QFontMetrics header = m_list->horizontalHeader()->fontMetrics();
  for (int c = 0; c < 8; ++c) {
    const QString title = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    m_list->setColumnWidth(c, std::max(widths[c], header.horizontalAdvance(title) + 16));
  }
  connect(m_list, &QTableView::activated, this, &ClusterSpots::pick);

  connect(m_band, &QComboBox::currentIndexChanged, this,
          [this](int i) { m_filter->setBand(i > 0 ? m_band->itemText(i) : QString()); });
  connect(m_group, &QComboBox::currentIndexChanged, this, [this](int i) {
    const ModeGroup groups[] = {ModeGroup::Unknown, ModeGroup::Cw, ModeGroup::Phone,
                                ModeGroup::Data};
    m_filter->setGroup(i >= 0 && i < 4 ? groups[i] : ModeGroup::Unknown);
  });
  connect(m_onlyNew, &QCheckBox::toggled, m_filter, &SpotFilter::setOnlyNew);
  connect(m_continent, &QComboBox::currentIndexChanged, this,
          [this](int i) { m_filter->setContinent(i > 0 ? m_continent->itemText(i) : QString()); });

  auto* filters = new QHBoxLayout;
  filters->addWidget(prompt(page, "&Диапазон", m_band));
  filters->addWidget(m_band);
  filters->addWidget(prompt(page, "&Вид", m_group));
  filters->addWidget(m_group);
  filters->addWidget(m_onlyNew);
  filters->addWidget(prompt(page, "Континент с&потера", m_continent));
  filters->addWidget(m_continent);
  filters->addStretch(1);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(filters);
  layout->addWidget(m_list, 1);
  layout->addWidget(buildLegend());
  return page;
}

QWidget* ClusterSpots::buildLegend() {
  auto* legend = new QWidget;
  auto* layout = new QHBoxLayout(legend);
  layout->setContentsMargins(0, 0, 0, 0);
  const SpotNeed needs[] = {SpotNeed::NewEntity, SpotNeed::NewBand, SpotNeed::NewMode,
                            SpotNeed::Worked, SpotNeed::Confirmed};
  for (const SpotNeed need : needs) {
    auto* label = new QLabel(SpotListModel::needText(need), legend);
    label->setObjectName(QStringLiteral("LEGEND:%1").arg(static_cast<int>(need)));
    label->setAutoFillBackground(true);
    label->setFrameShape(QFrame::Box);
    label->setMargin(2);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, SpotListModel::needColour(need));
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    layout->addWidget(label);
  }
  layout->addStretch(1);
  return legend;
}

QWidget* ClusterSpots::buildConsolePage() {
  auto* page = new QWidget;
  m_console = new QPlainTextEdit(page);
  m_console->setObjectName(QStringLiteral("CONSOLE:TEXT"));
  m_console->setReadOnly(true);
  m_console->setMaximumBlockCount(static_cast<int>(ClusterService::kMaxConsoleLines));
  m_console->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
  m_command = new QLineEdit(page);
  m_command->setObjectName(QStringLiteral("CONSOLE:COMMAND"));
  m_command->setPlaceholderText(tr8("sh/dx 30, sh/wwv, dx 14025 UA9XYZ 599 tnx"));
  connect(m_command, &QLineEdit::returnPressed, this, &ClusterSpots::sendCommand);
  auto* commandRow = new QHBoxLayout;
  commandRow->addWidget(prompt(page, "&Команда", m_command));
  commandRow->addWidget(m_command, 1);

  m_spotCall = new QLineEdit(page);
  m_spotCall->setObjectName(QStringLiteral("SPOT:CALL"));
  m_spotCall->setMaxLength(20);
  m_spotKhz = new QLineEdit(page);
  m_spotKhz->setObjectName(QStringLiteral("SPOT:KHZ"));
  m_spotKhz->setMaxLength(12);
  m_spotComment = new QLineEdit(page);
  m_spotComment->setObjectName(QStringLiteral("SPOT:COMMENT"));
  m_spotComment->setMaxLength(30);
  auto* send = new QPushButton(tr8("Отправить &спот"), page);
  send->setObjectName(QStringLiteral("SPOT:SEND"));
  connect(send, &QPushButton::clicked, this, &ClusterSpots::sendSpot);
  for (QLineEdit* e : {m_spotCall, m_spotKhz, m_spotComment})
    connect(e, &QLineEdit::returnPressed, this, &ClusterSpots::sendSpot);
  auto* spotRow = new QHBoxLayout;
  spotRow->addWidget(prompt(page, "Спот: &позывной", m_spotCall));
  spotRow->addWidget(m_spotCall);
  spotRow->addWidget(prompt(page, "к&Гц", m_spotKhz));
  spotRow->addWidget(m_spotKhz);
  spotRow->addWidget(prompt(page, "ко&мментарий", m_spotComment));
  spotRow->addWidget(m_spotComment, 1);
  spotRow->addWidget(send);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(m_console, 1);
  layout->addLayout(commandRow);
  layout->addLayout(spotRow);
  return page;
}

void ClusterSpots::windowOpened() {
  ClusterService& service = ClusterService::instance();
  if (!service.isConnecting()) {
    QString why;
    m_startedLink = service.connectNode(&why);
    if (!m_startedLink) m_state->setText(why);
  }
  if (service.isConnecting()) showState(service.state());
  m_link->setText(service.isConnecting() ? tr8("&Отключить") : tr8("&Подключить"));
  JurnalStore* file = context().files().jurnalStore();
  m_logVersion = file ? file->dataVersion() : -1;
  m_logWatch->start();
  followRig();
  scheduleWork();
  m_list->setFocus();
}

void ClusterSpots::aboutToEnd() {
  if (m_startedLink) ClusterService::instance().disconnectNode();
}

void ClusterSpots::showState(const QString& state) {
  if (m_state) m_state->setText(state);
  if (m_link)
    m_link->setText(ClusterService::instance().isConnecting() ? tr8("&Отключить")
                                                              : tr8("&Подключить"));
}

void ClusterSpots::toggleLink() {
  ClusterService& service = ClusterService::instance();
  if (service.isConnecting()) {
    service.disconnectNode();
    m_startedLink = false;
    return;
  }
  QString why;
  m_startedLink = service.connectNode(&why);
  if (!m_startedLink) m_state->setText(why);
  showState(m_startedLink ? service.state() : why);
}

void ClusterSpots::followRig() {
  const StationState& station = StationState::instance();
  if (!m_spotKhz || m_spotKhz->hasFocus() || !station.rigConnected()) return;
  m_spotKhz->setText(
      QString::number(static_cast<double>(station.rigReading().hz) / 1000.0, 'f', 1));
}

void ClusterSpots::appendConsole(const QString& line) {
  // Lines come in bursts (a sh/dx answer, a busy node): they are shown together in the next
  // slice, one append for all of them.
  m_consolePending.append(line);
  if (m_consolePending.size() > ClusterService::kMaxConsoleLines) m_consolePending.removeFirst();
  scheduleWork();
}

void ClusterSpots::queueSpot(const ClusterSpot& spot) {
  m_incoming.push_back(spot);
  if (m_incoming.size() > static_cast<std::size_t>(SpotListModel::kMaxRows))
    m_incoming.pop_front();  // would leave the list at once
  scheduleWork();
}

void ClusterSpots::scheduleWork() {
  if (m_work && !m_work->isActive() && isRunning()) m_work->start(0);
}

void ClusterSpots::work() {
  QElapsedTimer clock;
  clock.start();
  if (!m_consolePending.isEmpty()) {
    m_console->appendPlainText(m_consolePending.join(QLatin1Char('\n')));
    m_consolePending.clear();
  }
  std::vector<SpotRow> rows;
  while (!m_incoming.empty() && clock.elapsed() < kSliceMs) {
    rows.push_back(rowOf(m_incoming.front()));
    m_incoming.pop_front();
  }
  const int added = static_cast<int>(rows.size());
  m_model->addRows(std::move(rows));
  if (m_refreshRow >= 0) m_refreshRow += added;
  while (m_refreshRow >= 0 && clock.elapsed() < kSliceMs) {
    if (m_refreshRow >= m_model->rowCount()) {
      m_refreshRow = -1;
      break;
    }
    const SpotRow& r = m_model->row(m_refreshRow);
    if (r.needOf != m_needsOf)
      m_model->setNeed(m_refreshRow, needOf(r.spot, r.band, r.mode), m_needsOf);
    ++m_refreshRow;
  }
  if (!m_incoming.empty() || m_refreshRow >= 0 || !m_consolePending.isEmpty()) m_work->start(0);
}

SpotRow ClusterSpots::rowOf(const ClusterSpot& spot) {
  SpotRow row;
  row.spot = spot;
  row.time =
      spot.hhmm >= 0 ? QStringLiteral("%1").arg(spot.hhmm, 4, 10, QLatin1Char('0')) : QString();
  row.band = QString::fromLatin1(adifBandNameOf(spot.khz / 1000.0));
  const SpotMode mode = guessSpotMode(spot.khz, spot.comment);
  row.mode = QString::fromLatin1(mode.mode);
  row.group = mode.group;
  JurnalStore* file = context().files().jurnalStore();
  if (file) {
    const CountryBook& book = file->countryBook();
    const CountryEntity* entity = book.entityOf(book.resolve(spot.dxCall));
    if (entity) row.entity = entityName(*entity);
    row.continent = QString::fromStdString(book.resolve(spot.spotterCall()).continent);
  }
  row.need = needOf(spot, row.band, row.mode);
  row.needOf = m_needsOf;
  return row;
}

SpotNeed ClusterSpots::needOf(const ClusterSpot& spot, const QString& band, const QString& mode) {
  const std::string& call = spot.dxCall;
  std::string key = call;
  key += '\t';
  key += band.toStdString();
  key += '\t';
  key += mode.toStdString();
  if (const auto found = m_needs.find(key); found != m_needs.end()) return found->second;
  WorkStatus status;
  if (m_status) status = m_status->of(call, spot.khz / 1000.0, mode.toStdString());
  const SpotNeed need = spotNeedOf(status);
  if (m_needs.size() >= kMaxCachedNeeds) m_needs.clear();
  m_needs.emplace(std::move(key), need);
  return need;
}

void ClusterSpots::checkLog() {
  JurnalStore* file = context().files().jurnalStore();
  const std::int64_t version = file ? file->dataVersion() : -1;
  if (version == m_logVersion) return;
  // A contact added, changed or removed anywhere: every need is worked out again.
  m_logVersion = version;
  m_needs.clear();
  ++m_needsOf;
  m_refreshRow = 0;
  scheduleWork();
}

void ClusterSpots::pick(const QModelIndex& index) {
  if (!index.isValid()) return;
  const SpotRow& row = m_model->row(m_filter->mapToSource(index).row());
  const qint64 hz = std::llround(row.spot.khz * 1000.0);
  const SpotMode mode = guessSpotMode(row.spot.khz, row.spot.comment);
  const QString rigMode = QString::fromLatin1(rigModeOfSpot(mode, row.spot.khz));
  const bool tuned = StationService::instance().tuneRig(hz, rigMode);
  Runtime& runtime = Runtime::instance();
  if (!runtime.registry().has(name::UpdateJurnal)) {
    ErrorManager::instance().notice(MessageCode::FormUnavailable, {name::UpdateJurnal});
    return;
  }
  NewContactSeed::offer(
      {QString::fromStdString(row.spot.dxCall), rigContactMhz(hz), tuned ? rigMode : QString()});
  context().files().jurnal.clear();
  context().files().jurnalId = 0;
  globals().request = Request::Insert;
  runtime.call(this, name::UpdateJurnal, [this](Response) {
    NewContactSeed::withdraw();
    checkLog();
    if (m_list) m_list->setFocus();
  });
}

void ClusterSpots::sendCommand() {
  const QString command = m_command->text().trimmed();
  if (command.isEmpty()) return;
  if (!ClusterService::instance().send(command)) {
    appendConsole(message(MessageCode::ClusterNotSent, {command.toStdString()}));
    return;
  }
  appendConsole(QStringLiteral("> ") + command);
  m_command->clear();
}

void ClusterSpots::sendSpot() {
  const QString call = m_spotCall->text().trimmed().toUpper();
  bool number = false;
  const double khz =
      m_spotKhz->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
  if (call.isEmpty() || call.contains(QLatin1Char(' ')) || !number || !(khz > 0) ||
      khz >= kMaxSpotKhz) {
    appendConsole(message(MessageCode::ClusterSpotNoCall));
    return;
  }
  const QString command =
      QStringLiteral("dx %1 %2 %3")
          .arg(QString::number(khz, 'f', 1), call, m_spotComment->text().simplified())
          .trimmed();
  if (!ClusterService::instance().send(command)) {
    appendConsole(message(MessageCode::ClusterNotSent, {command.toStdString()}));
    return;
  }
  appendConsole(QStringLiteral("> ") + command);
  m_spotCall->clear();
  m_spotComment->clear();
}

}  // namespace jurnal
