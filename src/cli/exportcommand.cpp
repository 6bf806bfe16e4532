// jurnal-cli export [FILE] [--from D.M.YYYY --to D.M.YYYY]: without FILE writes the whole log
// of the working directory to jurnal.txt there, as "Выгрузить базу  в текст" does (to FILE in
// the same format when FILE is not an ADIF name); with FILE (.adi, .adif or .adx) writes the
// contacts of the range, or all, as ADIF, as "Экспорт в ADIF..." does. Progress on stderr when it
// is a terminal; a summary line at the end.
#include <cstdio>
#include <optional>

#include <QString>

#include "cli/cliapplication.h"
#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "cli/progressline.h"
#include "core/files/filemanager.h"
#include "core/files/threadfiles.h"
#include "core/settings/globals.h"
#include "core/settings/stationsettings.h"
#include "exchange/adifexportrun.h"
#include "exchange/exportrun.h"
#include "reports/getdate.h"

namespace jurnal::cli {
namespace {

struct ExportArgs {
  std::string file, from, to;
  bool haveFrom = false, haveTo = false;
};

bool parseArgs(const std::vector<std::string>& args, ExportArgs& out) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--from" || a == "--to") {
      if (i + 1 == args.size()) return false;
      (a == "--from" ? out.from : out.to) = args[++i];
      (a == "--from" ? out.haveFrom : out.haveTo) = true;
    } else if (out.file.empty() && !a.empty() && a[0] != '-') {
      out.file = a;
    } else {
      return false;
    }
  }
  // A date range limits an ADIF export; the text file always holds the whole log.
  return (!out.file.empty() && adifFormOfPath(out.file)) || (!out.haveFrom && !out.haveTo);
}

int exportAdif(const ExportArgs& a) {
  AdifExportSettings settings;
  settings.path = a.file;
  const auto form = adifFormOfPath(a.file);
  if (!form) {
    printCliError("export", cliText(CliText::NotAdifName, {a.file}));
    return kExitUsage;
  }
  settings.form = *form;
  for (const auto& [text, have, date] :
       {std::tuple{a.from, a.haveFrom, &settings.from}, std::tuple{a.to, a.haveTo, &settings.to}}) {
    if (!have) continue;
    const auto parsed = GetDate::parseEntry(QString::fromStdString(text));
    if (!parsed || *parsed == 0) {
      printCliError("export", cliText(CliText::NotADate, {text}));
      return kExitUsage;
    }
    *date = *parsed;
  }
  const std::string folder = FileManager::folder();
  const std::string ini = folder.empty() ? "config.ini" : folder + "/config.ini";
  loadPreserved(ini);
  settings.defaultMode = std::string(globals().adifMode.trimmed());
  settings.station = loadStationIdentity(ini);
  ThreadFiles files;
  ProgressLine progress("экспорт в ADIF");
  const AdifExportResult result =
      runAdifExportHeadless(files, settings, [&progress](int percent) { progress.show(percent); });
  progress.finish();
  if (!result.error.empty()) {
    printCliError("export", result.error);
    printCliText(CliText::ExportFailed, {std::to_string(result.written), a.file});
    return kExitFailed;
  }
  if (result.outcome == ProcessManager::Outcome::NoRecords)
    printCliError("export", cliText(CliText::HeaderOnly, {a.file}));
  printCliText(CliText::ExportDone, {std::to_string(result.written), a.file});
  if (settings.form == AdifForm::Adi)
    printCliText(CliText::Transliterated, {std::to_string(result.transliterated)});
  return kExitOk;
}

}  // namespace

int runExport(const std::vector<std::string>& args) {
  ExportArgs a;
  if (!parseArgs(args, a)) return kExitUsage;
  const CliApplication app(CliApplication::Kind::Core);

  if (!a.file.empty() && adifFormOfPath(a.file)) return exportAdif(a);
  // Any other name is the text exchange file under that name.
  const std::string name = a.file.empty() ? std::string("jurnal.txt") : a.file;
  ProgressLine progress("выгрузка");
  ThreadFiles files;
  const ExportResult result = runExportHeadless(
      files, [&progress](int percent) { progress.show(percent); }, a.file);
  progress.finish();
  if (!result.error.empty()) {
    printCliError("export", result.error);
    printCliText(CliText::ExportFailed, {std::to_string(result.lines), name});
    return kExitFailed;
  }
  if (result.outcome == ProcessManager::Outcome::NoRecords)
    printCliError("export", cliText(CliText::LogEmpty, {name}));
  printCliText(CliText::ExportDone, {std::to_string(result.lines), name});
  return kExitOk;
}

}  // namespace jurnal::cli
