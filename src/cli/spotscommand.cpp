// jurnal-cli spots [--count N] [--timeout S]: connects to the node of [Cluster] in ./config.ini,
// logs in, and prints each of the next N spots (10 by default) as one TAB-separated line:
// HHMM FREQ_KHZ DXCALL DXCC BAND STATUS SPOTTER, STATUS one of NEW, NEW-BAND, NEW-MODE, WORKED,
// CONFIRMED against the log in the working directory. Exit 0 after N spots; 1 when the node
// cannot be reached, drops the link, or S seconds pass first; 2 on bad arguments.
#include <charconv>
#include <cstdio>
#include <string>

#include <QCoreApplication>
#include <QTimer>

#include "cli/cliapplication.h"
#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "core/adif/adifbands.h"
#include "core/cluster/spotmode.h"
#include "core/cluster/spotneed.h"
#include "core/files/filemanager.h"
#include "core/files/threadfiles.h"
#include "core/files/workedstatus.h"
#include "core/settings/clustersettings.h"
#include "core/settings/confirmsettings.h"
#include "core/settings/stationsettings.h"
#include "station/clusterclient.h"

namespace jurnal::cli {
namespace {

constexpr const char* kCommand = "spots";

bool readPositive(const std::string& text, long max, long& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value > 0 && value <= max;
}

std::string spotLine(const ClusterSpot& spot, WorkedStatus* status) {
  const double mhz = spot.khz / 1000.0;
  const SpotMode mode = guessSpotMode(spot.khz, spot.comment);
  WorkStatus s;
  if (status != nullptr) s = status->of(spot.dxCall, mhz, mode.mode);
  char hhmmText[8];
  std::snprintf(hhmmText, sizeof hhmmText, "%04d", spot.hhmm);
  const std::string_view band = adifBandNameOf(mhz);
  return std::string(hhmmText) + '\t' + spot.khzText + '\t' + spot.dxCall + '\t' +
         std::to_string(s.place.dxcc) + '\t' + (band.empty() ? "-" : std::string(band)) + '\t' +
         std::string(spotNeedWord(spotNeedOf(s))) + '\t' + spot.spotter;
}

}  // namespace

int runSpots(const std::vector<std::string>& args) {
  long count = 10, timeout = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i + 1 == args.size()) return kExitUsage;
    if (args[i] == "--count") {
      if (!readPositive(args[++i], 1'000'000, count)) return kExitUsage;
    } else if (args[i] == "--timeout") {
      if (!readPositive(args[++i], 1'000'000, timeout)) return kExitUsage;
    } else {
      return kExitUsage;
    }
  }
  const ClusterSettings settings = loadClusterSettings("./config.ini");
  if (settings.host.empty()) {
    printCliError(kCommand, cliText(CliText::NoClusterNode));
    return kExitFailed;
  }
  const std::string call = clusterLoginCall(settings, loadStationIdentity("./config.ini").callsign);
  if (call.empty()) {
    printCliError(kCommand, cliText(CliText::NoClusterCall));
    return kExitFailed;
  }
  const CliApplication app(CliApplication::Kind::Core);
  ThreadFiles files;
  if (!FileManager::jurnal().open(files)) return kExitFailed;  // the report went to stderr
  WorkedStatus status(*files.jurnalStore());
  status.setRule(loadConfirmRule("config.ini"));

  ClusterClient client(settings, call);
  long printed = 0;
  int exitCode = kExitFailed;
  QObject::connect(&client, &ClusterClient::spotReceived, [&](const ClusterSpot& spot) {
    if (printed == count) return;
    std::printf("%s\n", spotLine(spot, &status).c_str());
    std::fflush(stdout);
    if (++printed == count) {
      exitCode = kExitOk;
      QCoreApplication::exit(0);
    }
  });
  QObject::connect(&client, &ClusterClient::reconnectScheduled, [&](int, int) {
    printCliError(kCommand,
                  cliText(CliText::ClusterLinkLost,
                          {settings.host, std::to_string(settings.port), std::to_string(printed)}));
    QCoreApplication::exit(1);
  });
  if (timeout > 0) {
    QTimer::singleShot(static_cast<int>(timeout * 1000), [&] {
      printCliError(kCommand, cliText(CliText::ClusterTimeout,
                                      {std::to_string(timeout), std::to_string(printed)}));
      QCoreApplication::exit(1);
    });
  }
  client.start();
  QCoreApplication::exec();
  client.stop();
  FileManager::jurnal().close(files);
  return exitCode;
}

}  // namespace jurnal::cli
