// jurnal-cli callbook CALL...: each call's name, town, locator and DXCC entity from the callbook
// of [Callbook] in ./config.ini, one TAB-separated line per call in the order given:
// CALL NAME QTH GRID DXCC SOURCE, SOURCE "hamqth", "qrz" or "cache" (an answer kept in
// ./callbook.db younger than 30 days, or an older one when the service cannot be reached); an
// empty value is "-". Exit 1 after the other calls when one could not be looked up (why on
// stderr). jurnal-cli callbook --set-password stores the password read from standard input.
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include "callbook/callbookclient.h"
#include "callbook/passwordstore.h"
#include "cli/cliapplication.h"
#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "core/callbook/callbookcache.h"
#include "core/settings/callbooksettings.h"

namespace jurnal::cli {
namespace {

constexpr const char* kCommand = "callbook";
constexpr const char* kIni = "./config.ini";

// A value as one column: "-" when empty, no TAB or line break inside.
std::string column(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text.empty() ? "-" : text;
}

std::string entryLine(const std::string& asked, const CallbookEntry& e, const std::string& source) {
  return column(asked) + '\t' + column(e.name) + '\t' + column(e.qth) + '\t' + column(e.grid) +
         '\t' + std::to_string(e.dxcc) + '\t' + source;
}

// The English words for why a call could not be looked up.
std::string reasonText(const Result& why) {
  const auto arg = [&why] { return why.args().empty() ? std::string() : why.args().front(); };
  switch (why.code()) {
    case MessageCode::CallbookNotFound:
      return cliText(CliText::CallbookNotFound);
    case MessageCode::CallbookWrongLogin:
      return cliText(CliText::CallbookWrongLogin);
    case MessageCode::CallbookNoNetwork:
      return cliText(CliText::CallbookNoNetwork, {arg()});
    case MessageCode::CallbookTimeout:
      return cliText(CliText::CallbookTimeout, {arg()});
    case MessageCode::CallbookBadAnswer:
      return cliText(CliText::CallbookBadAnswer, {arg()});
    case MessageCode::CallbookDtdRefused:
      return cliText(CliText::CallbookDtdRefused);
    case MessageCode::CallbookTooLarge:
      return cliText(CliText::CallbookTooLarge, {arg()});
    case MessageCode::CallbookNoPassword:
      return cliText(CliText::CallbookNoPassword);
    default:
      return cliText(CliText::CallbookServiceError, {arg()});
  }
}

int setPassword() {
  std::string line;
  std::getline(std::cin, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) {
    printCliError(kCommand, cliText(CliText::CallbookPasswordEmpty));
    return kExitFailed;
  }
  const CliApplication app(CliApplication::Kind::Core);
  const PasswordStore store(QDir::currentPath(), loadCallbookSettings(kIni));
  int exitCode = kExitFailed;
  bool written = false;
  QObject context;
  store.write(&context, QString::fromStdString(line),
              [&](PasswordStore::Place place, const Result& outcome) {
                written = true;
                if (!outcome.ok()) {
                  printCliError(kCommand, cliText(CliText::CallbookPasswordNotSaved,
                                                  {outcome.args().front()}));
                } else if (place == PasswordStore::Place::File) {
                  printCliText(CliText::CallbookPasswordInFile, {store.filePath().toStdString()});
                  exitCode = kExitOk;
                } else {
                  printCliText(CliText::CallbookPasswordInStore, {});
                  exitCode = kExitOk;
                }
                QCoreApplication::exit(0);
              });
  if (!written) QCoreApplication::exec();
  return exitCode;
}

struct Asked {
  std::string text;  // as given, upper case
  std::string base;
  std::optional<CallbookEntry> kept;
  std::string line;    // the output line, once known
  std::string reason;  // why not, once known
};

}  // namespace

int runCallbook(const std::vector<std::string>& args) {
  if (args.empty()) return kExitUsage;
  if (args.front() == "--set-password") return args.size() == 1 ? setPassword() : kExitUsage;
  const CliApplication app(CliApplication::Kind::Core);
  const CallbookSettings settings = loadCallbookSettings(kIni);
  CallbookCache cache;
  cache.open(CallbookCache::kFileName);
  const std::int64_t now = QDateTime::currentSecsSinceEpoch();

  std::vector<Asked> calls;
  std::map<std::string, std::vector<std::size_t>> toFetch;  // base call -> its places in `calls`
  for (const std::string& arg : args) {
    Asked a;
    a.text = QString::fromStdString(arg).toUpper().toStdString();
    a.base = callbookBaseCall(arg);
    if (a.base.empty()) {
      a.reason = cliText(CliText::CallbookNotACall, {arg});
    } else {
      a.kept = cache.find(a.base);
      if (a.kept && !CallbookCache::isStale(a.kept->fetched, now)) {
        a.line = entryLine(a.text, *a.kept, "cache");
      } else if (settings.service == CallbookService::None) {
        if (a.kept) a.line = entryLine(a.text, *a.kept, "cache");
        a.reason = cliText(CliText::CallbookNoService);
      } else {
        toFetch[a.base].push_back(calls.size());
      }
    }
    calls.push_back(std::move(a));
  }

  if (!toFetch.empty()) {
    QObject context;
    const PasswordStore store(QDir::currentPath(), settings);
    std::optional<QString> password;
    bool read = false;
    store.read(&context, [&](std::optional<QString> pw) {
      password = std::move(pw);
      read = true;
      QCoreApplication::exit(0);
    });
    if (!read) QCoreApplication::exec();
    CallbookClient client(settings, password.value_or(QString()));
    std::size_t open = toFetch.size();
    const auto settle = [&](const std::string& base, const std::function<void(Asked&)>& fill) {
      for (const std::size_t i : toFetch[base]) fill(calls[i]);
      if (--open == 0) QCoreApplication::exit(0);
    };
    QObject::connect(&client, &CallbookClient::found, [&](const CallbookEntry& entry) {
      cache.store(entry);
      settle(entry.call, [&](Asked& a) { a.line = entryLine(a.text, entry, entry.source); });
    });
    const auto failed = [&](const QString& base, const Result& why) {
      settle(base.toStdString(), [&](Asked& a) {
        // Offline an old answer still stands.
        if (a.kept) a.line = entryLine(a.text, *a.kept, "cache");
        a.reason = reasonText(why);
      });
    };
    QObject::connect(&client, &CallbookClient::failed, failed);
    if (!password || password->isEmpty()) {
      for (const auto& [base, places] : toFetch)
        failed(QString::fromStdString(base), Result(MessageCode::CallbookNoPassword));
    } else {
      for (const auto& [base, places] : toFetch) client.lookup(QString::fromStdString(base));
    }
    if (open > 0) QCoreApplication::exec();
  }

  int exitCode = kExitOk;
  for (const Asked& a : calls) {
    if (!a.line.empty()) {
      std::printf("%s\n", a.line.c_str());
    } else {
      printCliError(kCommand, cliText(CliText::CallbookFailedCall, {a.text, a.reason}));
      exitCode = kExitFailed;
    }
  }
  std::fflush(stdout);
  return exitCode;
}

}  // namespace jurnal::cli
