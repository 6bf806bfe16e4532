// Several positions of one club log at work at once, as a club station meets them: this
// program's window and jurnal-cli positions logging together and ending with one log, the
// diploma totals rebuilt at two positions at once while another logs, and the server going away
// in the middle of an import and coming back. Position A is this process (its link service,
// its journal window, its writer); the others are data folders of jurnal-cli processes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "browse/browsejurnal.h"
#include "core/jurnaltxt/textexport.h"
#include "exchange/adifzagruzka.h"
#include "server/servercli.h"
#include "serverlink/serverlinktest.h"
#include "support/chooserrun.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

using Totals = std::map<std::string, int>;

std::string pathOf(const QTemporaryDir& dir, const char* name) {
  return dir.filePath(QString::fromUtf8(name)).toStdString();
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The contacts as the exchange file jurnal.txt holds them.
std::string exchangeText(const std::vector<JurnalRecord>& contacts) {
  std::string text;
  for (const JurnalRecord& rec : contacts) text += exportLine(rec) + "\r\n";
  return text;
}

// Every callsign of the log in `folder` (each once: a call met twice is counted twice).
std::multiset<std::string> callsOf(JurnalFile& file) {
  std::multiset<std::string> calls;
  for (const JurnalRow& row :
       file.read({JurKey::Index, {}, {}, {}}, std::nullopt, true, true, 1000000))
    calls.insert(std::string(fieldText(row.rec.radio)));
  return calls;
}

std::multiset<std::string> callsOf(const std::string& folder) {
  JurnalFile file(folder);
  EXPECT_EQ(file.open(OpenMode::ReadOnly), OpenOutcome::Ok) << folder;
  return callsOf(file);
}

long long serverCount(const std::string& uri, const char* what) {
  return serverInteger(uri, std::string("SELECT count(") + what + ") FROM jurnal.contacts");
}

// A jurnal-cli command at `folder` that must succeed; its output.
std::string cliOk(const std::string& folder, const std::vector<std::string>& args) {
  const CommandOutcome r = cli(folder, args);
  EXPECT_EQ(r.exitCode, 0) << args.front() << ": " << r.err;
  return r.out;
}

// `jurnal-cli totals` printed: a diploma and its sum a line.
Totals totalsPrinted(const std::string& out) {
  Totals totals;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) totals[line.substr(0, tab)] = std::stoi(line.substr(tab + 1));
  }
  return totals;
}

// A diploma rebuild made while a stream of contacts arrived (R-6-K one point for each even one,
// LATE two for each odd one) shows the totals of the base log and of one beginning of the
// stream: nothing of the base lost or doubled, nothing of the stream counted twice.
testing::AssertionResult isSnapshot(const Totals& shown, const Totals& base, int stream) {
  Totals rest = shown;
  const int late = rest.count("LATE") ? rest["LATE"] : 0;
  rest.erase("LATE");
  const int even = rest["R-6-K"] - base.at("R-6-K");
  rest["R-6-K"] = base.at("R-6-K");
  const int odd = late / 2;
  if (rest != base || late % 2 != 0 || even < odd || even > odd + 1 || even + odd > stream)
    return testing::AssertionFailure()
           << "not the totals of one moment: R-6-K +" << even << ", LATE " << late;
  return testing::AssertionSuccess();
}

class PositionsTest : public ServerLinkTest {
 protected:
  // The operator here logs `rec` through the window's store.
  void logHere(const JurnalRecord& rec) {
    m_writer->files().jurnal = rec;
    EXPECT_TRUE(FileManager::jurnal().insert(m_writer->files()).ok());
  }
  std::int64_t countHere() { return m_writer->files().jurnalFile()->count(); }
  // «Импорт из ADIF...» of the file `name` of this position's folder, as the operator picks it;
  // the notice it ends with.
  QString importThroughTheMenu(const char* name) {
    return runThroughTheChooser(new AdifZagruzka(std::make_shared<Context>()),
                                [&](QFileDialog* chooser) {
                                  chooser->selectFile(m_folder->file(QString::fromLatin1(name)));
                                  static_cast<QDialog*>(chooser)->accept();
                                });
  }

  // F5 in the journal window: the rebuilt totals as its «Диплом» list shows them, which is
  // then closed.
  static Totals totalsOnF5(BrowseJurnal* journal) {
    journal->showDiplomas();
    Totals totals;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible() || top->windowTitle() != QStringLiteral("Диплом")) continue;
      const QAbstractItemModel* rows =
          top->findChild<QTableView*>(QStringLiteral("BROWSE:1"))->model();
      for (int r = 0; r < rows->rowCount(); ++r)
        totals[rows->index(r, 0).data().toString().toStdString()] =
            rows->index(r, 1).data().toString().remove(QLatin1Char(',')).toInt();
      top->findChild<QPushButton*>(QStringLiteral("CLOSE"))->click();
    }
    pumpEvents();
    return totals;
  }
};

// Contact `i` of position `p` (0: the window's): calls of their own, dates interleaved so that
// any four neighbours in date order come from the four positions.
JurnalRecord positionContact(int p, int i) {
  const std::string call = "R" + std::to_string(p) + "X" + std::to_string(1000 + i);
  return makeContact({.date = 80000 + 4 * i + p, .band = 14.0 + p, .radio = call, .uts = 600 + i});
}

TEST_F(PositionsTest, TheWindowAndThreeCliPositionsLoggingAtOnceEndWithOneLog) {
  constexpr int kChunks = 4;
  constexpr int kChunk = 40;
  constexpr int kEach = kChunks * kChunk;
  constexpr int kAll = 4 * kEach;
  startA();
  BrowseJurnal* journal = start<BrowseJurnal>(QStringLiteral("BrowseJurnal"));
  ASSERT_NE(journal, nullptr);
  QTemporaryDir folders[3];
  for (int p = 1; p <= 3; ++p) {
    const QTemporaryDir& folder = folders[p - 1];
    cliOk(folder.path().toStdString(), {"server-link", m_uri});
    for (int c = 0; c < kChunks; ++c) {
      std::vector<JurnalRecord> chunk;
      for (int i = c * kChunk; i < (c + 1) * kChunk; ++i) chunk.push_back(positionContact(p, i));
      writeText(pathOf(folder, "chunk") + std::to_string(c) + ".txt", exchangeText(chunk));
    }
  }
  // Each jurnal-cli position imports its contacts a part at a time and exchanges after each
  // part, while the operator here logs through the window's store.
  std::vector<std::future<std::string>> runs;
  for (const QTemporaryDir& folder : folders)
    runs.push_back(std::async(std::launch::async, [&folder, this] {
      const std::string at = folder.path().toStdString();
      for (int c = 0; c < kChunks; ++c) {
        const std::string chunk = pathOf(folder, "chunk") + std::to_string(c) + ".txt";
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"import", chunk}, {"server-sync", m_uri}})
          if (const CommandOutcome r = cli(at, args); r.exitCode != 0)
            return args[0] + ": " + r.err;
      }
      return std::string();
    }));
  for (int i = 0; i < kEach; ++i) {
    logHere(positionContact(0, i));
    if (i % 10 == 0) pumpEvents();
  }
  for (auto& run : runs) EXPECT_EQ(run.get(), "");

  // Everything here reaches the server; a last round brings each jurnal-cli position the rest.
  ASSERT_TRUE(waitFor(
      [this] {
        return ServerLinkState::instance().unsent() == 0 && serverCount(m_uri, "*") >= kAll;
      },
      20000))
      << ServerLinkState::instance().zoneText().toStdString();
  std::multiset<std::string> every;
  for (int p = 0; p < 4; ++p)
    for (int i = 0; i < kEach; ++i)
      every.insert(std::string(fieldText(positionContact(p, i).radio)));
  for (const QTemporaryDir& folder : folders) {
    const std::string at = folder.path().toStdString();
    EXPECT_NE(cliOk(at, {"server-sync", m_uri}).find("pending\t0\n"), std::string::npos);
    EXPECT_EQ(callsOf(at), every) << at;
  }
  EXPECT_EQ(serverCount(m_uri, "*"), kAll);
  EXPECT_EQ(serverCount(m_uri, "DISTINCT uid"), kAll);
  EXPECT_EQ(serverCount(m_uri, "DISTINCT radio"), kAll);
  ASSERT_TRUE(waitFor([this] { return countHere() == kAll; }, 10000)) << countHere();
  EXPECT_EQ(callsOf(*m_writer->files().jurnalFile()), every);
  // The open journal shows the others' contacts beside this position's own.
  ASSERT_TRUE(waitFor(
      [journal] {
        std::set<QString> positions;
        for (const QString& call : column(journal->browse(), 3)) positions.insert(call.left(2));
        return positions == std::set<QString>{"R0", "R1", "R2", "R3"};
      },
      10000));
}

TEST_F(PositionsTest, F5AtTwoPositionsAtOnceWhileAnotherLogsGivesEachTheTotalsOfTheLog) {
  constexpr int kBase = 1500;
  constexpr int kChunks = 4;
  constexpr int kChunk = 60;
  constexpr int kStream = kChunks * kChunk;
  const char* diplomas[] = {"R-6-K", "W-100-U", "P-100-O", "RDA", ""};
  // C logs the base log; B and A (this window) take it.
  QTemporaryDir b;
  QTemporaryDir c;
  const std::string atB = b.path().toStdString();
  const std::string atC = c.path().toStdString();
  std::vector<JurnalRecord> base;
  Totals baseTotals;
  for (int i = 0; i < kBase; ++i) {
    const char* diplom = diplomas[i % 5];
    const auto points = static_cast<std::int16_t>(i % 3 + 1);
    const std::string call = "UA" + std::to_string(10000 + i);
    base.push_back(makeContact(
        {.date = 80000 + i % 50, .band = 7.0, .radio = call, .diplom = diplom, .bonus = points}));
    if (*diplom != '\0') baseTotals[diplom] += points;
  }
  cliOk(atC, {"server-link", m_uri});
  writeText(pathOf(c, "base.txt"), exchangeText(base));
  cliOk(atC, {"import", pathOf(c, "base.txt")});
  cliOk(atC, {"server-sync", m_uri});
  cliOk(atB, {"server-link", m_uri});
  startA();
  ASSERT_TRUE(waitFor([this] { return countHere() == kBase; }, 20000)) << countHere();
  BrowseJurnal* journal = start<BrowseJurnal>(QStringLiteral("BrowseJurnal"));
  ASSERT_NE(journal, nullptr);

  for (int k = 0; k < kChunks; ++k) {
    std::vector<JurnalRecord> chunk;
    for (int j = k * kChunk; j < (k + 1) * kChunk; ++j) {
      const bool even = j % 2 == 0;
      const std::string call = "DL" + std::to_string(1000 + j);
      chunk.push_back(makeContact({.date = 80100,
                                   .band = 3.6,
                                   .radio = call,
                                   .diplom = even ? "R-6-K" : "LATE",
                                   .bonus = static_cast<std::int16_t>(even ? 1 : 2)}));
    }
    writeText(pathOf(c, "stream") + std::to_string(k) + ".txt", exchangeText(chunk));
  }
  // C logs the stream and sends it a part at a time; meanwhile B takes it and rebuilds with
  // jurnal-cli, and A takes it through its link and rebuilds with F5, over and over.
  std::atomic<bool> streamed{false};
  auto logging = std::async(std::launch::async, [&] {
    for (int k = 0; k < kChunks; ++k) {
      cliOk(atC, {"import", pathOf(c, "stream") + std::to_string(k) + ".txt"});
      cliOk(atC, {"server-sync", m_uri});
    }
    streamed = true;
  });
  auto rebuildsAtB = std::async(std::launch::async, [&] {
    std::vector<std::string> printed;
    do {
      cliOk(atB, {"server-sync", m_uri});
      printed.push_back(cliOk(atB, {"totals"}));
    } while (!streamed);
    return printed;
  });
  int rebuildsAtA = 0;
  do {
    EXPECT_TRUE(isSnapshot(totalsOnF5(journal), baseTotals, kStream));
    ++rebuildsAtA;
  } while (!streamed && rebuildsAtA < 1000);
  logging.get();
  for (const std::string& printed : rebuildsAtB.get())
    EXPECT_TRUE(isSnapshot(totalsPrinted(printed), baseTotals, kStream)) << printed;

  // Once every position holds the whole log, both rebuild at once again: each gets the totals
  // of the log, as a single station rebuilding the server's contacts does.
  Totals expected = baseTotals;
  expected["R-6-K"] += kStream / 2;
  expected["LATE"] = kStream;
  cliOk(atB, {"server-sync", m_uri});
  ASSERT_TRUE(waitFor([this] { return countHere() == kBase + kStream; }, 20000)) << countHere();
  auto atOnce = std::async(std::launch::async, [&] { return cliOk(atB, {"totals"}); });
  EXPECT_EQ(totalsOnF5(journal), expected);
  EXPECT_EQ(totalsPrinted(atOnce.get()), expected);
  QTemporaryDir single;
  const std::string atSingle = single.path().toStdString();
  cliOk(atSingle, {"server-pull", m_uri});
  EXPECT_EQ(totalsPrinted(cliOk(atSingle, {"totals"})), expected);
}

// An ADI file of `count` contacts, each with a call of its own.
std::string adifOf(int count) {
  std::string text = "made by the test\n<EOH>\n";
  char line[200];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line,
                  "<CALL:8>UA%06d<QSO_DATE:8>202401%02d<TIME_ON:4>%02d%02d<BAND:3>20M"
                  "<FREQ:6>14.074<MODE:3>SSB<EOR>\n",
                  100000 + i, 1 + i / 1440, i % 1440 / 60, i % 60);
    text += line;
  }
  return text;
}

TEST_F(PositionsTest, AServerGoneInTheMiddleOfAnImportGetsEveryContactOnceWhenItIsBack) {
  constexpr int kContacts = 20000;
  startA();
  const std::string here = m_folder->path().toStdString();
  writeText(m_folder->file(QStringLiteral("club.adi")).toStdString(), adifOf(kContacts));
  // The server stops at once, as a pulled cable or a crash would, when it holds part of the
  // import the operator runs from the menu here.
  std::atomic<bool> imported{false};
  std::atomic<bool> midway{false};
  std::atomic<bool> stopped{false};
  std::thread cable([&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end && serverCount(m_uri, "*") <= 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    midway = !imported;
    stopped = serverCluster().stopImmediately();
  });
  const QString notice = importThroughTheMenu("club.adi");
  imported = true;
  cable.join();
  ASSERT_TRUE(stopped) << serverCluster().why();
  EXPECT_TRUE(midway) << "the import ended before the server went";
  EXPECT_EQ(notice,
            QString::fromUtf8("Добавлено записей: 20000, пропущено повторов: 0, ошибок: 0."));
  EXPECT_EQ(countHere(), kContacts);
  // The status bar counts what waits (once the link has settled what the server answered).
  std::int64_t waiting = -1;
  ASSERT_TRUE(waitFor(
      [&] {
        waiting = ServerSync(here, m_uri).pendingCount();
        const ServerLinkState& s = ServerLinkState::instance();
        return s.link() == ServerLinkState::Link::Lost && s.unsent() == waiting;
      },
      15000))
      << ServerLinkState::instance().zoneText().toStdString() << ", waiting " << waiting;
  EXPECT_GT(waiting, 0);
  EXPECT_EQ(ServerLinkState::instance().zoneText(),
            QString::fromUtf8("сервер: нет связи · не отправлено: ") + QString::number(waiting));

  ASSERT_TRUE(serverCluster().startAgain()) << serverCluster().why();
  ASSERT_TRUE(waitFor(
      [] {
        const ServerLinkState& s = ServerLinkState::instance();
        return s.link() == ServerLinkState::Link::Online && s.unsent() == 0;
      },
      30000))
      << ServerLinkState::instance().zoneText().toStdString();
  EXPECT_EQ(serverCount(m_uri, "*"), kContacts);
  EXPECT_EQ(serverCount(m_uri, "DISTINCT uid"), kContacts);
  EXPECT_EQ(serverCount(m_uri, "DISTINCT radio"), kContacts);

  // The same file again adds nothing, here or on the server.
  EXPECT_EQ(importThroughTheMenu("club.adi"),
            QString::fromUtf8("Добавлено записей: 0, пропущено повторов: 20000, ошибок: 0."));
  EXPECT_EQ(countHere(), kContacts);
  EXPECT_EQ(ServerSync(here, m_uri).pendingCount(), 0);
  EXPECT_EQ(serverCount(m_uri, "*"), kContacts);
}

}  // namespace
