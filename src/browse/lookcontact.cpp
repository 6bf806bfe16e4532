// The lookup of earlier contacts with one callsign.
#include "browse/lookcontact.h"

#include <QDate>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTime>

#include "browse/lookcontact.window.h"
#include "core/daytime.h"
#include "core/files/threadfiles.h"
#include "core/settings/globals.h"
#include "core/text/win1251.h"
#include "platform/browse/browsejurnalview.h"
#include "platform/browse/browsemanager.h"
#include "platform/countrytext.h"
#include "platform/dialogunits.h"
#include "platform/displaytext.h"
#include "platform/errormanager.h"
#include "platform/procedurenames.h"
#include "platform/resizer.h"
#include "platform/windowlayout.h"

namespace jurnal {
namespace {

template <std::size_t N>
QString text(const char (&field)[N]) {
  return fieldString(field);
}

template <std::size_t N>
QString raw(const char (&field)[N]) {
  return QString::fromLatin1(field, static_cast<qsizetype>(N));
}

}  // namespace

LookContact::LookContact(ContextPtr context)
    : BrowseWindow(name::LookContact, std::move(context)) {}

LookContact::~LookContact() = default;

void LookContact::fillRow(const JurnalRecord& rec, BrowseRow& row) {
  const auto t = clockFromTime(rec.uts);
  row.values = {shortDateText(rec.date),
                t ? QLocale().toString(QTime(t->hour, t->minute, t->second), QLocale::ShortFormat)
                  : QString(),
                QString::number(rec.band, 'f', 3),
                text(rec.radio),
                text(rec.rss),
                text(rec.rsr),
                text(rec.qth),
                text(rec.operatorName),
                text(rec.diplom)};
  row.extra = {raw(rec.qth), raw(rec.operatorName)};
}

QWidget* LookContact::createWindow() {
  const WindowLayout layout(windows::lookcontact::kTable);
  QWidget* w = layout.window();
  const DialogUnits& u = layout.units();
  const QSize designed = layout.designed();
  auto* sheet = layout.get<QTabWidget>("CURRENTTAB");
  sheet->setFocusPolicy(Qt::NoFocus);
  sheet->widget(0)->setObjectName(QStringLiteral("TAB:2"));
  auto* list = layout.get<QTableView>("BROWSE:1");
  auto* bar = layout.get<QScrollBar>("BROWSE:1:SCROLL");
  auto* close = layout.get<QPushButton>("CLOSE");
  auto* help = layout.get<QPushButton>("HELP");
  for (QWidget* b : {close, help}) b->setFocusPolicy(Qt::TabFocus);
  connect(close, &QPushButton::clicked, this, &LookContact::requestClose);
  connect(help, &QPushButton::clicked, this,
          [] { ErrorManager::instance().notice(MessageCode::LookContactHelp); });

  JurSelection sel;
  sel.key = JurKey::Radio;
  const std::string callsign(globals().radioLook.trimmed());
  // The caption names the callsign's entity: "Browse the Jurnal File — UA9FAA: Европейская
  // Россия, EU, CQ 17, ITU 30".
  const QString call = QString::fromStdString(cp1251ToUtf8(callsign)).toUpper();
  if (const QString place = placeOfCall(call.toStdString()); !place.isEmpty())
    w->setWindowTitle(
        QStringLiteral("%1 — %2: %3")
            .arg(QString::fromUtf8(windows::lookcontact::kWindow.caption), call, place));
  sel.low = KeyValue(callsign);
  sel.high = KeyValue(callsign);
  auto view = std::make_unique<BrowseJurnalView>(context().files(), std::vector<JurSelection>{sel},
                                                 &LookContact::fillRow);
  m_browse = new BrowseManager(list, bar, std::move(view), this);
  const Qt::Alignment c = Qt::AlignHCenter, l = Qt::AlignLeft, r = Qt::AlignRight;
  m_browse->setColumns({{QStringLiteral("DATE"), 41, c, r, 2, true, 0, longest::date()},
                        {QStringLiteral("UTS"), 25, c, r, 2, true, 0, longest::kTime},
                        {QStringLiteral("BAND"), 30, c, r, 4, true, 0, longest::kBand},
                        {QStringLiteral("RADIO"), 39, c, l, 2, true, 0, {}, 12},
                        {QStringLiteral("RSS"), 24, c, l, 2, true, 0, {}, 5},
                        {QStringLiteral("RSR"), 24, c, l, 2, true, 0, {}, 5},
                        {QStringLiteral("QTH"), 54, c, l, 0, true, 0, {}, 15},
                        {QStringLiteral("OPERATOR"), 73, c, l, 0, true, 0, {}, 20},
                        {QStringLiteral("DIPLOM"), 80, c, l, 2, true, 0, {}, 20}},
                       u);
  fitWindowToColumns(w, list, m_browse->columnsWidth(), designed);
  m_browse->setLocator(0, {BrowseManager::LocatorKind::Step, {}});
  sheet->lower();
  list->raise();
  bar->raise();
  return w;
}

void LookContact::aboutToEnd() {
  Globals& g = globals();
  const BrowseRow* row = m_browse ? m_browse->current() : nullptr;
  if (row && row->extra.size() == 2) {
    g.lookQth.set(row->extra[0].toLatin1().toStdString());
    g.lookOperator.set(row->extra[1].toLatin1().toStdString());
  } else {
    // No earlier contact: the caller's own values stay.
    const JurnalRecord& caller = context().files().jurnal;
    g.lookQth.set(fieldView(caller.qth));
    g.lookOperator.set(fieldView(caller.operatorName));
  }
}

}  // namespace jurnal
