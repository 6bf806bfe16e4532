// DX cluster benchmark: the spots window as the program runs it, on a log jurnal-cli generated,
// fed by a node played on a localhost port. Measures
//   - the longest single event on the window thread (timed one by one in the application's
//     notify, nested deliveries inside it counted with it) while 500 spots arrive spread over
//     one second, and again when 500 arrive in one write: each spot parsed, resolved, its need
//     read from the log's indexes and put in the list;
//   - the event loop's longest stall over the same bursts (a 2 ms precise timer's late ticks);
//   - scrolling the full list of 1 000 rows a page at a time, each page painted.
//   bench_cluster [contacts]      (default: 200000)
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>

#include "core/knowledge/countrybook.h"
#include "core/settings/clustersettings.h"
#include "eventloop.h"
#include "platform/inisections.h"
#include "platform/procedure.h"
#include "platform/runtime.h"
#include "station/stationprocedures.h"
#include "timedapplication.h"

namespace fs = std::filesystem;
using namespace jurnal;
using namespace benchloop;

namespace {

// 500 spot lines of calls from MASTER.SCP on frequencies all over the HF bands.
std::vector<QByteArray> makeSpots(std::mt19937& random, int count) {
  static std::vector<std::string> calls;
  if (calls.empty()) {
    std::ifstream in("/usr/share/hamradio-files/MASTER.SCP");
    for (std::string line; calls.size() < 20000 && std::getline(in, line);)
      if (!line.empty() && line[0] != '#') calls.push_back(line);
    if (calls.empty()) calls = {"UA9XYZ", "JA1ABC", "DL1AA", "K1ABC", "VK2XX"};
  }
  const double khz[] = {1830,  3510,  3573,  3750,  7010,  7074,  7150,  10110, 14025,
                        14074, 14200, 18080, 21025, 21074, 21300, 24900, 28020, 28500};
  std::vector<QByteArray> out;
  for (int i = 0; i < count; ++i) {
    const std::string& call = calls[random() % calls.size()];
    const double f = khz[random() % std::size(khz)] + static_cast<double>(random() % 20);
    char line[160];
    std::snprintf(line, sizeof line, "DX de %s-#:  %.1f  %s  %s  %04dZ\r\n",
                  calls[random() % calls.size()].c_str(), f, call.c_str(),
                  (random() % 3 == 0) ? "CQ TEST 599" : "tnx qso",
                  static_cast<int>(random() % 24 * 100 + random() % 60));
    out.emplace_back(line);
  }
  return out;
}

// 3. The full list scrolled a page at a time, each page painted.
void measureScrolling(Procedure* window, QTableView* view) {
  window->window()->resize(900, 600);
  window->window()->show();
  spin(200);
  QScrollBar* bar = view->verticalScrollBar();
  double worstPage = 0;
  int pages = 0;
  for (int v = 0; v <= bar->maximum(); v += std::max(1, bar->pageStep())) {
    QElapsedTimer t;
    t.start();
    bar->setValue(v);
    view->viewport()->repaint();
    worstPage = std::max(worstPage, static_cast<double>(t.nsecsElapsed()) / 1e6);
    ++pages;
  }
  std::printf("%-62s %7.2f ms (%d pages)\n", "1 000 rows: longest page scroll and paint", worstPage,
              pages);
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 200'000;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const fs::path cli = fs::absolute(fs::path(argv[0])).parent_path() / "jurnal-cli";
  const fs::path folder =
      fs::temp_directory_path() / ("bench_cluster_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string generate = "cd '" + folder.string() + "' && '" + cli.string() +
                               "' generate --count " + std::to_string(count) + " >/dev/null 2>&1";
  if (std::system(generate.c_str()) != 0) {
    std::printf("jurnal-cli generate failed\n");
    return 1;
  }
  std::printf("log of %ld contacts\n", count);

  TimedApplication app(argc, argv);
  QDir::setCurrent(QString::fromStdString(folder.string()));
  startLoadingCountryBook(folder.string());
  (void)sharedCountryBook();
  registerStationProcedures(Runtime::instance().registry());

  QTcpServer node;
  node.listen(QHostAddress::LocalHost);
  QTcpSocket* peer = nullptr;
  QByteArray received;
  QObject::connect(&node, &QTcpServer::newConnection, [&] {
    peer = node.nextPendingConnection();
    QObject::connect(peer, &QTcpSocket::readyRead, [&] { received += peer->readAll(); });
  });
  saveClusterSettings(iniFilePath().toStdString(),
                      {"127.0.0.1", node.serverPort(), "R3ABC", "", false});
  Procedure* window = Runtime::instance().startOnNewThread(QStringLiteral("ClusterSpots"));
  if (!window || !spin(5000, [&] { return peer != nullptr; })) {
    std::printf("the window did not connect\n");
    return 1;
  }
  peer->write("login: ");
  spin(5000, [&] { return received.contains("set/nobeep"); });
  auto* view = window->window()->findChild<QTableView*>(QStringLiteral("SPOTS:LIST"));
  QAbstractItemModel* model = view->model();
  std::mt19937 random(12345);
  StallMeter stall;

  // 0. The machine's own noise: the meter over an idle event loop.
  stall.start();
  spin(2000);
  std::printf("%-62s %7.2f ms\n", "baseline: longest stall of an idle event loop (2 s)",
              stall.worstMs());

  // 1. 500 spots over one second: 25 every 50 ms.
  std::vector<QByteArray> spots = makeSpots(random, 500);
  stall.start();
  app.start();
  for (std::size_t i = 0; i < 20; ++i) {
    QByteArray chunk;
    for (std::size_t k = 0; k < 25; ++k) chunk += spots[i * 25 + k];
    peer->write(chunk);
    spin(50);
  }
  spin(5000, [&] { return model->rowCount() == 500; });
  std::printf("%-62s %7.2f ms (processor %.2f ms); %d rows\n",
              "500 spots in 1 s: longest window-thread event", app.worstMs(), app.worstCpuMs(),
              model->rowCount());
  std::printf("%-62s %7.2f ms\n", "500 spots in 1 s: longest event-loop stall", stall.worstMs());

  // 2. 500 spots in one write.
  spots = makeSpots(random, 500);
  QByteArray all;
  for (const QByteArray& s : spots) all += s;
  QElapsedTimer wall;
  stall.start();
  app.start();
  wall.start();
  peer->write(all);
  spin(10000, [&] { return model->rowCount() == 1000; });
  const double listed = static_cast<double>(wall.nsecsElapsed()) / 1e6;
  std::printf("%-62s %7.2f ms (processor %.2f ms); %d rows\n",
              "500 spots in one write: longest window-thread event", app.worstMs(),
              app.worstCpuMs(), model->rowCount());
  std::printf("%-62s %7.2f ms\n", "500 spots in one write: longest event-loop stall",
              stall.worstMs());
  std::printf("%-62s %7.2f ms\n", "500 spots in one write: all listed after", listed);

  measureScrolling(window, view);
  window->finish(Response::Cancelled);
  spin(200);
  fs::remove_all(folder);
  return 0;
}
