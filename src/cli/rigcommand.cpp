// jurnal-cli rig: reads the transceiver once with section "Rig" of ./config.ini and prints
// its frequency in MHz with six decimals and its mode ("14.074000 USB").
#include <cstdio>

#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "core/settings/stationsettings.h"
#include "station/rigconnection.h"

namespace jurnal::cli {

int runRig(const std::vector<std::string>& args) {
  if (!args.empty()) return kExitUsage;
  const RigSettings settings = loadRigSettings("./config.ini");
  if (!settings.enabled()) {
    printCliError("rig", cliText(CliText::RigNotSet));
    return kExitFailed;
  }
  RigConnection::prepareProcess();
  RigConnection rig;
  std::string error;
  std::optional<RigReading> reading;
  if (rig.open(settings, &error)) reading = rig.read(&error);
  if (!reading) {
    printCliError("rig", cliText(CliText::RigNotRead,
                                 {std::to_string(settings.model), settings.device, error}));
    return kExitFailed;
  }
  std::printf("%s\n", rigFullText(*reading).c_str());
  return kExitOk;
}

}  // namespace jurnal::cli
