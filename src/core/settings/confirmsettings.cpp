// Section "Confirmations" of the settings file.
#include "core/settings/confirmsettings.h"

#include "core/settings/profile.h"

namespace jurnal {

ConfirmRule loadConfirmRule(const std::string& iniPath) {
  return ConfirmRule{.eqslCounts =
                         getProfileString(iniPath, kConfirmSection, "EqslCounts") == "ON"};
}

bool saveConfirmRule(const std::string& iniPath, const ConfirmRule& rule) {
  return writeProfileString(iniPath, kConfirmSection, "EqslCounts", rule.eqslCounts ? "ON" : "OFF");
}

}  // namespace jurnal
