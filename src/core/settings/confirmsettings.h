// What counts as a confirmation, in the settings file (section "Confirmations"): the paper card
// and LoTW always; eQSL only when "EqslCounts" is "ON" (DXCC does not accept eQSL).
#pragma once

#include <string>

#include "core/confirm/confirmrule.h"

namespace jurnal {

inline constexpr const char* kConfirmSection = "Confirmations";

ConfirmRule loadConfirmRule(const std::string& iniPath);
// False when the entry could not be written.
bool saveConfirmRule(const std::string& iniPath, const ConfirmRule& rule);

}  // namespace jurnal
