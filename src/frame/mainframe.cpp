// Menu table, dispatch of menu commands by procedure name, status bar and closing.
#include "frame/mainframe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include "core/daytime.h"
#include "core/settings/globals.h"
#include "frame/pictures.h"
#include "frame/statustext.h"
#include "platform/dialogunits.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/report/printer.h"
#include "platform/runtime.h"
#include "platform/serverlinkstate.h"
#include "platform/stationstate.h"

namespace jurnal {
namespace {

enum Mode { NewThread, FrameThread, Builtin };

struct MenuItem {
  const char* caption;  // as shown; "&" marks the access letter, text after a tab is the key label
  const char* label;    // control label without "?", also the action's objectName
  const char* message;  // zone-1 text
  QLatin1StringView procedure;  // procedure started, or the built-in command
  int mode;
  const char* key;  // shortcut, when the item has one
};

// The frame's own commands, dispatched like procedure names.
constexpr QLatin1StringView kExit{"exit"};
constexpr QLatin1StringView kPrinterSetup{"printersetup"};
constexpr QLatin1StringView kTile{"tile"};
constexpr QLatin1StringView kCascade{"cascade"};
constexpr QLatin1StringView kArrange{"arrange"};

// A menu of the bar: its items in order (an item without a caption is a separator). Without a
// label the caption is shown as is and nothing is named (the Help menu).
struct MenuDesc {
  const char* caption;
  const char* label;
  const char* message;
  std::initializer_list<MenuItem> items;
};

const MenuDesc kMenus[] = {
    {"&Файл",
     "FILEMENU",
     nullptr,
     {
         {"Выгрузить базу  в текст", "SOHR", nullptr, name::Vyvod, NewThread, nullptr},
         {"Загрузка базы из текста", "ZAGRUZ", nullptr, name::zagruzka, FrameThread, nullptr},
         {"Экспорт в ADIF...", "ADIFEXPORT", nullptr, name::AdifVyvod, NewThread, nullptr},
         {"Импорт из ADIF...", "ADIFIMPORT", nullptr, name::AdifZagruzka, FrameThread, nullptr},
         {"Определить страны связей", "RESOLVE",
          "Страна, зоны, континент и префикс каждой связи заново по файлу стран",
          name::ResolveCountries, FrameThread, nullptr},
         {},
         {"&Настройки принтера", "PRINTSETUP", "Setup printer", kPrinterSetup, Builtin, nullptr},
         {},
         {"E&xit\tF10Key", "EXIT", "Exit this application", kExit, Builtin, "F10"},
     }},
    {"&Открыть",
     "BROWSEMENU",
     nullptr,
     {
         {"Журнал\tF3Key", "BROWSEJURNAL", "Browse Jurnal", name::BrowseJurnal, NewThread, "F3"},
         {"Статистика", "STATISTICS", "Статистика журнала в диаграммах", name::Statistics,
          NewThread, nullptr},
         {"DX-кластер\tF9", "CLUSTERSPOTS", "Споты DX-кластера по тому, что нужно журналу",
          name::ClusterSpots, NewThread, "F9"},
         {"Дипломы\tF7", "AWARDS", "DXCC, WAZ, WAC, WPX, ITU, Р-15-Р по диапазонам", name::Awards,
          NewThread, "F7"},
     }},
    {"&Отчеты",
     "REPORTMENU",
     "Report data",
     {
         {"Отчет по  Частоте", "PRINTJUR:BAND_KEY", "Print ordered by По BAND",
          name::PrintJurBandKey, NewThread, nullptr},
         {"Отчет по  Позывному", "PRINTJUR:RADIO_KEY", "Print ordered by По RADIO", name::GetRadio,
          NewThread, nullptr},
         {"Отчет по  Диплому", "PRINTJUR:DIPLOM_KEY", "Print ordered by По диплому",
          name::GetDiplom, NewThread, nullptr},
         {"Отчет по  Дате", "PRINTJUR:INDEX", "Print ordered by По дате", name::getdate, NewThread,
          nullptr},
         {"Наклейки QSL", "QSLLABELS", "Наклейки для QSL-карточек", name::QslLabels, NewThread,
          nullptr},
     }},
    {"&Подтверждения",
     "CONFIRMMENU",
     "Подтверждения связей",
     {
         {"Загрузить отчёт LoTW/eQSL...", "CONFIRMLOAD",
          "Отметить связи, подтверждённые в отчёте LoTW или eQSL", name::ConfirmLoad, FrameThread,
          nullptr},
         {"Отправить в LoTW...", "LOTWUPLOAD",
          "Подписать в TrustedQSL и отправить в LoTW связи, ещё не отправленные", name::LotwUpload,
          FrameThread, nullptr},
     }},
    {"&Настройки",
     "НАСТРОЙКИ",
     "Настройки программы",
     {
         {"Открыть", "НАСТРОЙКИITEM15", "Открыть настройки", name::setings, FrameThread, nullptr},
         {"&Трансивер...", "RIGSETUP", "Трансивер: модель, порт, скорость", name::RigSetup,
          FrameThread, nullptr},
         {"&WSJT-X...", "WSJTXSETUP", "Приём связей из WSJT-X", name::WsjtxSetup, FrameThread,
          nullptr},
         {"&Станция...", "STATIONSETUP", "Станция: позывной, локатор, оператор", name::StationSetup,
          FrameThread, nullptr},
         {"&DX-кластер...", "CLUSTERSETUP", "DX-кластер: узел, порт, позывной", name::ClusterSetup,
          FrameThread, nullptr},
         {"&Подтверждения...", "CONFIRMSETUP", "Что засчитывается как подтверждение",
          name::ConfirmSetup, FrameThread, nullptr},
         {"Справочник &позывных...", "CALLBOOKSETUP", "Справочник позывных: HamQTH или QRZ.com",
          name::CallbookSetup, FrameThread, nullptr},
         {"Сервер &журнала...", "SERVERSETUP",
          "Где вести журнал: в папке данных или на сервере PostgreSQL клуба", name::ServerSetup,
          FrameThread, nullptr},
     }},
};

// The window menu follows the others; its list of open windows is filled as it opens.
const MenuDesc kWindowMenu = {
    "&Окно",
    "WINDOWMENU",
    "Create and Arrange windows",
    {
        {"T&ile", "TILE", "Make all open windows visible", kTile, Builtin, nullptr},
        {"&Cascade", "CASCADE", "Stack all open windows", kCascade, Builtin, nullptr},
        {"&Arrange Icons", "ARRANGE", "Align all window icons", kArrange, Builtin, nullptr},
    }};

// After "О программе", which sits on the bar itself.
const MenuDesc kHelpMenu = {
    "Help",
    nullptr,
    nullptr,
    {
        {"PHONETICS\tShift+F2", "ITEM16", nullptr, name::phonetics, NewThread, "Shift+F2"},
    }};

// The area that paints the background picture stretched over the client area.
class BackgroundArea final : public QMdiArea {
 public:
  BackgroundArea() : m_picture(QPixmap::fromImage(backgroundPicture())) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(viewport());
    painter.drawPixmap(viewport()->rect(), m_picture);
    QMdiArea::paintEvent(event);
  }

 private:
  QPixmap m_picture;
};

QString text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

}  // namespace

MainFrame::MainFrame() {
  setObjectName(name::Main);
  setWindowTitle(text("Журнал оператора"));
  // The frame carries the program's icon (title bar, task bar), so it keeps its minimise box:
  // a minimised frame is found again by that icon.
  setWindowIcon(programWindowIcon());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setFont(layoutFont(QStringLiteral("MS Sans Serif"), 8));
  m_area = new BackgroundArea;
  m_area->setBackground(Qt::NoBrush);
  // A child window that does not fit the area (a journal in a shrunk frame) is reached by
  // scrolling the area.
  m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(m_area);
  Runtime::instance().setMdiArea(m_area);
  buildMenu();

  const DialogUnits units(font());
  auto* bar = statusBar();
  // The club server's link, only while the log is a server's: on line or not, and how many
  // changes made here wait to be sent.
  m_serverZone = new QLabel;
  m_serverZone->setObjectName(QStringLiteral("ZONESERVER"));
  m_serverZone->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bar->addPermanentWidget(m_serverZone);
  m_zone2 = new QLabel;
  m_zone3 = new QLabel;
  m_zone4 = new QLabel;
  m_zone2->setFixedWidth(units.x(80));
  m_zone3->setFixedWidth(units.x(120));
  m_zone4->setFixedWidth(units.x(45));
  m_zone2->setObjectName(QStringLiteral("ZONE2"));
  m_zone3->setObjectName(QStringLiteral("ZONE3"));
  m_zone4->setObjectName(QStringLiteral("ZONE4"));
  for (QLabel* zone : {m_zone2, m_zone3, m_zone4}) {
    zone->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addPermanentWidget(zone);
  }
  resize(units.size(454, 337));
  // Zone 2 shows the transceiver while one is set up; it widens for a text longer than 80 units.
  connect(&StationState::instance(), &StationState::rigChanged, this, &MainFrame::showRig);
  // A contact logged by the digital-mode program is announced in zone 1 for a while.
  connect(&StationState::instance(), &StationState::contactLogged, this,
          [this](const QString& callsign) {
            statusBar()->showMessage(
                QString::fromStdString(
                    messageWith(MessageCode::WsjtxContactLogged, {callsign.toStdString()})),
                15000);
          });
  // Contacts that failed while the listener's notice was up, or after it, are counted here.
  connect(
      &StationState::instance(), &StationState::contactsNotLogged, this,
      [this](int count, const QString& callsign) {
        const MessageText m = messageText(MessageCode::WsjtxContactsNotSaved);
        statusBar()->showMessage(QString::fromUtf8(m.text).arg(QString::number(count), callsign));
      });
  showRig();
  connect(&ServerLinkState::instance(), &ServerLinkState::changed, this, &MainFrame::showServer);
  showServer();

  m_clock = new QTimer(this);
  connect(m_clock, &QTimer::timeout, this, &MainFrame::refreshStatus);
  connect(&Runtime::instance(), &Runtime::frameSuspendedChanged, this, &MainFrame::setSuspended);
  connect(qApp, &QApplication::focusChanged, this, &MainFrame::showFocusTip);
}

MainFrame::~MainFrame() {
  if (Runtime::instance().mdiArea() == m_area) Runtime::instance().setMdiArea(nullptr);
}

void MainFrame::buildMenu() {
  auto* bar = menuBar();
  bar->setObjectName(QStringLiteral("MENUBAR"));

  // An item whose procedure is not part of this build stays visible but disabled.
  const ProcedureRegistry& registry = Runtime::instance().registry();
  const auto addItem = [this, &registry](QMenu* menu, const MenuItem& item) {
    if (!item.caption) {
      menu->addSeparator();
      return;
    }
    auto* action = menu->addAction(text(item.caption));
    action->setObjectName(QString::fromUtf8(item.label));
    if (item.message) action->setStatusTip(text(item.message));
    const QString procedure = item.procedure;
    const int mode = item.mode;
    connect(action, &QAction::triggered, this,
            [this, procedure, mode] { dispatch(procedure, mode); });
    if (item.key) {
      auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(item.key)), this);
      connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
    }
    if (mode != Builtin) action->setEnabled(registry.has(procedure));
  };
  const auto addMenu = [bar, &addItem](const MenuDesc& desc) {
    QMenu* menu = bar->addMenu(desc.label ? text(desc.caption) : QString::fromUtf8(desc.caption));
    if (desc.label) {
      menu->setObjectName(QString::fromUtf8(desc.label));
      menu->menuAction()->setObjectName(QString::fromUtf8(desc.label));
    }
    if (desc.message) menu->menuAction()->setStatusTip(text(desc.message));
    for (const MenuItem& item : desc.items) addItem(menu, item);
    return menu;
  };

  for (const MenuDesc& desc : kMenus) addMenu(desc);
  m_windowMenu = addMenu(kWindowMenu);
  connect(m_windowMenu, &QMenu::aboutToShow, this, &MainFrame::fillWindowMenu);

  // "О программе" sits on the menu bar itself.
  auto* about = bar->addAction(text("О программе"));
  about->setObjectName(text("ОПРОГРАММЕ"));
  about->setStatusTip(text("О программе"));
  connect(about, &QAction::triggered, this, [this] { dispatch(name::programm, FrameThread); });
  about->setEnabled(registry.has(name::programm));

  addMenu(kHelpMenu);
}

void MainFrame::start() {
  ErrorManager::instance().setProcedureName(name::Main);
  Globals& g = globals();
  g.request = Request::None;
  g.response = Response::None;
  // Restored before showing, so that the window manager places the frame, not the client
  // area, at the saved position.
  m_sizeSaved = fetchWindow(name::Main, this, true);
  connect(&Runtime::instance(), &Runtime::childNeedsRoom, this, &MainFrame::makeRoomFor,
          Qt::UniqueConnection);
  show();
  m_started = true;
  // The frame declares no timer, so it ticks at the largest interval allowed: once a second.
  m_clock->start(1000);
  refreshStatus();
  // A log made before the contacts' countries were kept is resolved once, after the frame shows.
  QTimer::singleShot(0, this, [this] {
    if (Runtime::instance().registry().has(name::ResolveNew))
      dispatch(name::ResolveNew, FrameThread);
  });
}

void MainFrame::makeRoomFor(QSize child) {
  // Only a frame at its designed size grows (the first start): a size the operator chose and the
  // settings file kept stays as it is, and the window opens at the area's edge instead.
  if (m_sizeSaved || isMaximized() || isFullScreen() || !isVisible()) return;
  const QSize area = m_area->viewport()->size();
  const QSize grow(std::max(0, child.width() - area.width()),
                   std::max(0, child.height() - area.height()));
  if (grow.width() == 0 && grow.height() == 0) return;
  QScreen* screen = this->screen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  const QSize decoration = frameGeometry().size() - size();
  const QSize most = avail.size() - decoration;
  QSize wanted = (size() + grow).boundedTo(most);
  // A child still wider (or taller) than the grown area brings the area's scroll bar, which takes
  // its breadth from the other direction: grow by that too, so the child is cut only one way.
  const int bar = m_area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_area);
  const QSize shown = area + (wanted - size());
  if (child.width() > shown.width()) wanted.rheight() += bar;
  if (child.height() > shown.height()) wanted.rwidth() += bar;
  wanted = wanted.boundedTo(most);
  if (wanted == size()) return;
  // Stays on the screen: moves left or up as far as the larger frame needs.
  QPoint place = pos();
  place.setX(std::max(
      avail.left(), std::min(place.x(), avail.right() + 1 - wanted.width() - decoration.width())));
  place.setY(std::max(avail.top(), std::min(place.y(), avail.bottom() + 1 - wanted.height() -
                                                           decoration.height())));
  resize(wanted);
  move(place);
}

void MainFrame::showFocusTip(QWidget* /*old*/, QWidget* now) {
  // Zone 1 follows the keyboard as it follows the mouse: the status-bar text of the control
  // that takes the focus (or of the nearest part of its window that has one).
  if (!now) return;
  QString tip;
  for (QWidget* w = now; w && tip.isEmpty(); w = w->isWindow() ? nullptr : w->parentWidget())
    tip = w->statusTip();
  if (now->window() != this && !m_area->isAncestorOf(now))
    return;  // windows of their own keep their tips
  statusBar()->showMessage(tip);
}

void MainFrame::refreshStatus() {
  const Clock& clock = Clock::current();
  m_zone3->setText(statusDateText(clock.today()));
  m_zone4->setText(statusTimeText(clock.now()));
}

void MainFrame::showRig() {
  const QString text = StationState::instance().rigZoneText();
  m_zone2->setText(text);
  m_zone2->setFixedWidth(
      std::max(DialogUnits(font()).x(80),
               m_zone2->fontMetrics().horizontalAdvance(text) + 2 * m_zone2->frameWidth() + 6));
}

void MainFrame::showServer() {
  const ServerLinkState& state = ServerLinkState::instance();
  m_serverZone->setText(state.zoneText());
  m_serverZone->setToolTip(state.why());
  m_serverZone->setVisible(state.link() != ServerLinkState::Link::None);
}

void MainFrame::dispatch(const QString& procedure, int mode) {
  if (Runtime::instance().frameSuspended()) return;
  if (procedure == kExit) {
    close();
  } else if (procedure == kPrinterSetup) {
    printerSetup();
  } else if (procedure == kTile) {
    tileWindows();
  } else if (procedure == kCascade) {
    cascadeWindows();
  } else if (procedure == kArrange) {
    arrangeIcons();
  } else if (mode == FrameThread) {
    Runtime::instance().runOnFrameThread(procedure);
  } else {
    Runtime::instance().startOnNewThread(procedure);
  }
}

void MainFrame::setSuspended(bool suspended) {
  // While a window runs on the frame's own thread the frame handles none of its own events.
  menuBar()->setEnabled(!suspended);
  for (QShortcut* shortcut : findChildren<QShortcut*>()) shortcut->setEnabled(!suspended);
  if (suspended) {
    m_clock->stop();
  } else if (m_started) {
    m_clock->start(1000);
    refreshStatus();
  }
}

void MainFrame::fillWindowMenu() {
  for (QAction* action : m_windowListActions) {
    m_windowMenu->removeAction(action);
    action->deleteLater();
  }
  m_windowListActions.clear();
  const auto windows = m_area->subWindowList();
  if (windows.isEmpty()) return;
  m_windowListActions.push_back(m_windowMenu->addSeparator());
  int n = 1;
  for (QMdiSubWindow* window : windows) {
    auto* action =
        m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(n++).arg(window->windowTitle()));
    action->setCheckable(true);
    action->setChecked(window == m_area->activeSubWindow());
    connect(action, &QAction::triggered, this, [this, window] {
      if (m_area->subWindowList().contains(window)) m_area->setActiveSubWindow(window);
    });
    m_windowListActions.push_back(action);
  }
}

namespace {

// A child window's minimum size and size from before a tile shrank it.
constexpr char kOwnMinimum[] = "ownMinimumSize";
constexpr char kOwnSize[] = "ownSize";

QSize ownMinimum(QMdiSubWindow* window) {
  const QVariant kept = window->property(kOwnMinimum);
  return kept.isValid() ? kept.toSize() : window->minimumSize();
}

}  // namespace

void MainFrame::tileWindows() {
  // The tiles share the area and never overlap: a window larger than its tile shrinks to it
  // (Cascade gives it its own size back), because "make all open windows visible" is what the
  // operator asked for. Qt's own tiler grows the whole frame
  // instead when the tiles are smaller than the windows' minimum sizes.
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : m_area->subWindowList())
    if (window->isVisible() && !window->isMinimized()) windows.push_back(window);
  if (windows.isEmpty()) return;
  for (QMdiSubWindow* window : windows)
    if (window->isMaximized()) window->showNormal();
  // Tiles fill the area as it is without scroll bars: once tiled, nothing sticks out.
  const QRect area(QPoint(0, 0), m_area->contentsRect().size());
  const int count = static_cast<int>(windows.size());
  QSize largest;
  for (QMdiSubWindow* window : windows) largest = largest.expandedTo(ownMinimum(window));
  // The grid that keeps most of the windows' own width (a list cut at the side hides columns,
  // one cut at the bottom still scrolls), then most of their height; among equals the
  // squarest. So wide journal windows stack in rows.
  int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  const auto shown = [&](int c) {
    const int r = (count + c - 1) / c;
    const double w = std::min(1.0, double(area.width()) / c / std::max(1, largest.width()));
    const double h = std::min(1.0, double(area.height()) / r / std::max(1, largest.height()));
    return std::pair{std::round(w * 100), std::round(h * 100)};
  };
  for (int c = 1; c <= count; ++c)
    if (shown(c) > shown(columns)) columns = c;
  const int rows = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    QMdiSubWindow* window = windows[i];
    const int row = i / columns, column = i % columns;
    // The last row's windows share its whole width.
    const int inRow = row == rows - 1 ? count - row * columns : columns;
    const int left = area.width() * column / inRow, right = area.width() * (column + 1) / inRow;
    const int top = area.height() * row / rows, bottom = area.height() * (row + 1) / rows;
    if (!window->property(kOwnMinimum).isValid()) {
      window->setProperty(kOwnMinimum, window->minimumSize());
      window->setProperty(kOwnSize, window->size());
    }
    const QRect tile(left, top, right - left, bottom - top);
    window->setMinimumSize(ownMinimum(window).boundedTo(tile.size()));
    window->setGeometry(tile);
  }
}

void MainFrame::cascadeWindows() {
  // Each window one title bar lower and to the right of the one before, at its own size (the
  // one it had before a tile) as far as the area allows; the steps start again at the top
  // left corner when the next title bar would leave the area.
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : m_area->subWindowList())
    if (window->isVisible() && !window->isMinimized()) windows.push_back(window);
  const QSize area = m_area->viewport()->size();
  int step = 0;
  for (QMdiSubWindow* window : windows) {
    if (window->isMaximized()) window->showNormal();
    const QSize own = ownMinimum(window);
    const QVariant kept = window->property(kOwnSize);
    const QSize size = kept.isValid() ? kept.toSize() : window->size();
    window->setMinimumSize(own);
    window->setProperty(kOwnMinimum, QVariant());
    window->setProperty(kOwnSize, QVariant());
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    if (step > 0 && (step + bar > area.height() || step + bar > area.width())) step = 0;
    const QSize room = area - QSize(step, step);
    window->setGeometry(QRect(QPoint(step, step), size.boundedTo(room).expandedTo(own)));
    window->raise();
    step += bar;
  }
  if (!windows.isEmpty()) m_area->setActiveSubWindow(windows.last());
}

void MainFrame::arrangeIcons() {
  // Minimised child windows line up along the bottom edge, left to right.
  int x = 0;
  const int bottom = m_area->viewport()->height();
  for (QMdiSubWindow* window : m_area->subWindowList()) {
    if (!window->isMinimized()) continue;
    window->move(x, bottom - window->height());
    x += window->width();
  }
}

void MainFrame::printerSetup() {
  if (m_printDialog) {
    m_printDialog->raise();
    return;
  }
  m_printDialog = new QPrintDialog(&sharedPrinter(), this);
  m_printDialog->setAttribute(Qt::WA_DeleteOnClose);
  m_printDialog->setWindowTitle(text("Настройки принтера"));
  // Setting the printer up prints nothing: no page range or copies, and the button that
  // accepts the choice is OK, not Print.
  m_printDialog->setOptions(QAbstractPrintDialog::PrintShowPageSize);
  if (auto* buttons = m_printDialog->findChild<QDialogButtonBox*>())
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
      ok->setText(QCoreApplication::translate("QPlatformTheme", "OK"));
  m_printDialog->open();
}

void MainFrame::closeEvent(QCloseEvent* event) {
  if (m_closed) {
    event->accept();
    return;
  }
  if (Runtime::instance().frameSuspended()) {
    event->ignore();
    return;
  }
  // Every child window is asked to close in turn; one that declines keeps the frame open.
  m_area->closeAllSubWindows();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top != this && top->isVisible() && !top->inherits("QMenu")) top->close();
  }
  QApplication::processEvents();
  bool childLeft = !m_area->subWindowList().isEmpty();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top != this && top->isVisible() && top->isWindow() && !top->inherits("QMenu") &&
        !top->inherits("QShortcut"))
      childLeft = true;
  }
  if (childLeft) {
    event->ignore();
    return;
  }
  m_clock->stop();
  if (m_started) updateWindow(name::Main, this, true);
  ErrorManager::instance().restoreProcedureName();
  m_closed = true;
  event->accept();
  emit closed();
}

}  // namespace jurnal
