// Section "Callbook" of the settings file.
#include "core/settings/callbooksettings.h"

#include "core/settings/profile.h"
#include "core/text/asciitext.h"

namespace jurnal {

CallbookSettings loadCallbookSettings(const std::string& iniPath) {
  CallbookSettings s;
  const std::string service =
      upperAscii(trimBlanks(getProfileString(iniPath, kCallbookSection, "Service")));
  if (service == "HAMQTH") s.service = CallbookService::HamQth;
  if (service == "QRZ") s.service = CallbookService::Qrz;
  s.user = std::string(trimBlanks(getProfileString(iniPath, kCallbookSection, "User")));
  s.url = std::string(trimBlanks(getProfileString(iniPath, kCallbookSection, "Url")));
  return s;
}

bool saveCallbookSettings(const std::string& iniPath, const CallbookSettings& s) {
  bool ok =
      writeProfileString(iniPath, kCallbookSection, "Service", callbookServiceWord(s.service));
  ok = writeProfileString(iniPath, kCallbookSection, "User", s.user) && ok;
  ok = writeProfileString(iniPath, kCallbookSection, "Url", s.url) && ok;
  return ok;
}

const char* callbookServiceWord(CallbookService service) {
  switch (service) {
    case CallbookService::HamQth:
      return "hamqth";
    case CallbookService::Qrz:
      return "qrz";
    case CallbookService::None:
      break;
  }
  return "none";
}

std::string callbookQueryUrl(const CallbookSettings& s) {
  if (s.service == CallbookService::None) return {};
  std::string base = s.url;
  if (base.empty()) base = s.service == CallbookService::HamQth ? kHamQthUrl : kQrzUrl;
  if (base.back() != '/') base += '/';
  if (s.service == CallbookService::HamQth) base += "xml.php";
  return base;
}

}  // namespace jurnal
