// The entity line of a callsign.
#include "platform/countrytext.h"

#include "core/knowledge/countrybook.h"
#include "core/knowledge/entitytable.h"
#include "core/messages.h"

namespace jurnal {
namespace {

QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString entityName(const CountryEntity& entity) {
  const char* russian = entityNameRussian(entity);
  return russian ? QString::fromUtf8(russian) : fromUtf8(entity.name);
}

QString placeText(const CountryBook& book, const CallInfo& info) {
  if (book.empty()) return QString::fromUtf8(messageText(MessageCode::NoCountryDataShort).text);
  const CountryEntity* entity = book.entityOf(info);
  if (!entity) return QString::fromUtf8(messageText(MessageCode::CallWithoutEntity).text);
  QString text = entityName(*entity);
  if (!info.continent.empty()) text += QStringLiteral(", ") + fromUtf8(info.continent);
  if (info.cqZone > 0) text += QStringLiteral(", CQ %1").arg(info.cqZone);
  if (info.ituZone > 0) text += QStringLiteral(", ITU %1").arg(info.ituZone);
  return text;
}

QString placeOfCall(std::string_view call) {
  if (!countryBookReady()) return {};
  const std::shared_ptr<const CountryBook> book = sharedCountryBook();
  return placeText(*book, book->resolve(call));
}

}  // namespace jurnal
