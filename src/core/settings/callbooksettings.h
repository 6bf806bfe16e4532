// The callbook in the settings file (section "Callbook"): which service answers, the user name
// it is logged in with and its base address. The password is never kept here (it lives in the
// desktop's secret store or a file of its own).
#pragma once

#include <string>

namespace jurnal {

enum class CallbookService { None, HamQth, Qrz };

struct CallbookSettings {
  CallbookService service = CallbookService::None;
  std::string user;
  std::string url;  // base address; "" = the service's public HTTPS address

  bool operator==(const CallbookSettings&) const = default;
};

inline constexpr const char* kCallbookSection = "Callbook";
inline constexpr const char* kHamQthUrl = "https://www.hamqth.com/";
inline constexpr const char* kQrzUrl = "https://xmldata.qrz.com/xml/current/";

// Entries "Service" ("none", "hamqth", "qrz"; anything else is none), "User", "Url".
CallbookSettings loadCallbookSettings(const std::string& iniPath);
// Writes the three entries; false when one could not be written.
bool saveCallbookSettings(const std::string& iniPath, const CallbookSettings& settings);

// "none", "hamqth" or "qrz": the settings' word and the SOURCE of the headless lookup.
const char* callbookServiceWord(CallbookService service);
// The address queries go to: the base address (`url`, else the public one) ending in "/",
// then "xml.php" for HamQTH. "" for no service.
std::string callbookQueryUrl(const CallbookSettings& settings);

}  // namespace jurnal
