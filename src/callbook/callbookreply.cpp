// Reading a callbook service's XML. Only the elements named below are read; a document type
// declaration is refused before anything else (an external entity could read a local file or
// reach another host), and an entity the reader cannot resolve makes the answer malformed.
#include "callbook/callbookreply.h"

#include <QByteArray>
#include <QXmlStreamReader>

namespace jurnal {
namespace {

// What one answer held, before it is sorted.
struct Collected {
  QString session;
  QString error;
  bool hasCall = false;
  CallbookEntry entry;
};

std::string utf8(const QString& text) {
  return text.trimmed().toStdString();
}

int number(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok && value > 0 ? value : 0;
}

// A field of the session element of either service.
void takeSessionField(const QString& name, const QString& text, Collected& c) {
  if (name == u"session_id" || name == u"key") c.session = text.trimmed();
  if (name == u"error") c.error = text.trimmed();
}

// The entry's fields read from HamQTH's <search> or QRZ.com's <Callsign>: the element's name
// in each service's answer and the text or number it fills (a number that is none is 0).
struct EntryField {
  const char16_t* hamqth;
  const char16_t* qrz;
  std::string CallbookEntry::*text = nullptr;
  int CallbookEntry::*number = nullptr;
};
const EntryField kEntryFields[] = {
    {u"nick", u"fname", &CallbookEntry::name},
    {u"qth", u"addr2", &CallbookEntry::qth},
    {u"grid", u"grid", &CallbookEntry::grid},
    {.hamqth = u"adif", .qrz = u"dxcc", .number = &CallbookEntry::dxcc},
    {.hamqth = u"cq", .qrz = u"cqzone", .number = &CallbookEntry::cq},
    {.hamqth = u"itu", .qrz = u"ituzone", .number = &CallbookEntry::itu},
    {u"country", u"country", &CallbookEntry::country},
    {u"qsl_via", u"qslmgr", &CallbookEntry::qslVia},
    {u"lotw", u"lotw", &CallbookEntry::lotw},
    {u"eqsl", u"eqsl", &CallbookEntry::eqsl},
    {u"email", u"email", &CallbookEntry::email},
};

// A field of HamQTH's <search> or QRZ.com's <Callsign>.
void takeCallField(CallbookService service, const QString& name, const QString& text,
                   Collected& c) {
  const bool hamqth = service == CallbookService::HamQth;
  if (name == QStringView(hamqth ? u"callsign" : u"call")) {
    c.entry.call = utf8(text.toUpper());
    c.hasCall = true;
    return;
  }
  for (const EntryField& field : kEntryFields) {
    if (name != QStringView(hamqth ? field.hamqth : field.qrz)) continue;
    if (field.text) c.entry.*field.text = utf8(text);
    if (field.number) c.entry.*field.number = number(text);
    return;
  }
}

CallbookReply::Kind errorKind(CallbookService service, const QString& error) {
  using Kind = CallbookReply::Kind;
  const QString e = error.toLower();
  if (service == CallbookService::HamQth) {
    if (e.contains(u"wrong user name or password")) return Kind::WrongLogin;
    if (e.contains(u"session does not exist or expired")) return Kind::Expired;
    if (e.contains(u"callsign not found")) return Kind::NotFound;
    return Kind::Error;
  }
  if (e.startsWith(u"not found")) return Kind::NotFound;
  if (e.contains(u"password incorrect") || e.contains(u"username/password")) {
    return Kind::WrongLogin;
  }
  if (e.contains(u"session timeout") || e.contains(u"invalid session key")) return Kind::Expired;
  return Kind::Error;
}

CallbookReply sorted(CallbookService service, Collected c) {
  CallbookReply r;
  if (!c.error.isEmpty()) {
    r.kind = errorKind(service, c.error);
    r.text = c.error;
  } else if (c.hasCall) {
    r.kind = CallbookReply::Kind::Found;
    c.entry.source = callbookServiceWord(service);
    r.entry = std::move(c.entry);
  } else if (!c.session.isEmpty()) {
    r.kind = CallbookReply::Kind::Session;
    r.session = c.session;
  } else {
    r.kind = CallbookReply::Kind::Malformed;
    r.text = QStringLiteral("no session and no callsign");
  }
  return r;
}

CallbookReply failure(CallbookReply::Kind kind, QString text) {
  CallbookReply r;
  r.kind = kind;
  r.text = std::move(text);
  return r;
}

}  // namespace

CallbookReply CallbookReply::parse(CallbookService service, const QByteArray& xml) {
  const QString root =
      service == CallbookService::HamQth ? QStringLiteral("hamqth") : QStringLiteral("qrzdatabase");
  QXmlStreamReader reader(xml);
  Collected c;
  QString section;  // "session", "search" or "callsign" while inside one, lower case
  int depth = 0;
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::DTD) {
      return failure(Kind::DtdRefused, QStringLiteral("document type declaration"));
    }
    if (token == QXmlStreamReader::EntityReference) {
      return failure(Kind::Malformed, QStringLiteral("unresolved entity"));
    }
    if (token == QXmlStreamReader::EndElement) {
      if (--depth == 1) section.clear();
      continue;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    const QString name = reader.name().toString().toLower();
    if (depth == 0 && name != root) {
      return failure(Kind::Malformed, QStringLiteral("unexpected element <%1>").arg(name));
    }
    if (depth == 1) section = name;
    if (depth == 2 && (section == u"session" || section == u"search" || section == u"callsign")) {
      const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
      if (section == u"session") {
        takeSessionField(name, text, c);
      } else {
        takeCallField(service, name, text, c);
      }
      continue;  // readElementText consumed the end of the element
    }
    ++depth;
  }
  if (reader.hasError()) return failure(Kind::Malformed, reader.errorString());
  return sorted(service, std::move(c));
}

}  // namespace jurnal
