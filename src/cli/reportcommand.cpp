// jurnal-cli report date|band|radio|diplom|labels ... --pdf FILE: prints one of the four
// journal reports, or the QSL labels, of the log in the working directory to a PDF file,
// headless, with the same walk, layout and rendering as the program's print preview. An empty
// selection: "No Records" on stderr and exit status 1. Labels printed here mark nothing sent.
#include <cstdio>
#include <tuple>

#include <QString>

#include "cli/cliapplication.h"
#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "cli/progressline.h"
#include "core/files/filemanager.h"
#include "core/files/threadfiles.h"
#include "core/settings/globals.h"
#include "core/settings/stationsettings.h"
#include "core/text/win1251.h"
#include "platform/dialogunits.h"
#include "platform/errormanager.h"
#include "platform/report/reportengine.h"
#include "reports/getdate.h"
#include "reports/qsllabelrequest.h"
#include "reports/reportrun.h"

namespace jurnal::cli {
namespace {

struct ReportArgs {
  std::string kind, from, to, radio, diplom, pdf, layout;
  bool haveFrom = false, haveTo = false, haveRadio = false, haveDiplom = false;
  bool haveLayout = false;
};

bool parseArgs(const std::vector<std::string>& args, ReportArgs& out) {
  if (args.empty()) return false;
  out.kind = args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (i + 1 == args.size()) return false;
    const std::string& key = args[i];
    const std::string& value = args[++i];
    if (key == "--from")
      out.from = value, out.haveFrom = true;
    else if (key == "--to")
      out.to = value, out.haveTo = true;
    else if (key == "--radio")
      out.radio = value, out.haveRadio = true;
    else if (key == "--diplom")
      out.diplom = value, out.haveDiplom = true;
    else if (key == "--pdf")
      out.pdf = value;
    else if (key == "--layout")
      out.layout = value, out.haveLayout = true;
    else
      return false;
  }
  if (out.pdf.empty()) return false;
  if (out.kind == "labels") return !out.haveRadio && !out.haveDiplom;
  if (out.haveLayout) return false;
  if (out.kind == "date") return out.haveFrom && out.haveTo && !out.haveRadio && !out.haveDiplom;
  if (out.kind == "band") return !out.haveFrom && !out.haveTo && !out.haveRadio && !out.haveDiplom;
  if (out.kind == "radio") return out.haveRadio && !out.haveFrom && !out.haveTo && !out.haveDiplom;
  if (out.kind == "diplom") return out.haveDiplom && !out.haveFrom && !out.haveTo && !out.haveRadio;
  return false;
}

// The labels' request from the arguments: unsent cards, or the period when one is given;
// the station's callsign from the data folder's config.ini.
bool labelRequest(const ReportArgs& a) {
  QslLabelRequest& request = qslLabelRequest();
  request = QslLabelRequest();
  if (a.haveLayout) {
    const auto kind = QslLabelSheet::kindFromText(a.layout);
    if (!kind) return false;
    request.sheet.kind = *kind;
  }
  if (a.haveFrom || a.haveTo) {
    request.choice = QslLabelRequest::Choice::Period;
    for (auto [given, text, date] : {std::tuple{a.haveFrom, &a.from, &request.from},
                                     std::tuple{a.haveTo, &a.to, &request.to}}) {
      if (!given) continue;
      const auto parsed = GetDate::parseEntry(QString::fromStdString(*text));
      if (!parsed || *parsed == 0) {
        printCliError("report", cliText(CliText::ReportBadDate));
        return false;
      }
      *date = *parsed;
    }
  }
  const std::string& folder = FileManager::folder();
  const std::string ini = folder.empty() ? "config.ini" : folder + "/config.ini";
  request.ownCall = QString::fromStdString(loadStationIdentity(ini).callsign);
  return true;
}

void printMessages() {
  for (const auto& m : ErrorManager::instance().takeMessages())
    std::fprintf(stderr, "%s: %s\n", m.title.toUtf8().constData(), m.text.toUtf8().constData());
}

}  // namespace

int runReport(const std::vector<std::string>& args) {
  ReportArgs a;
  if (!parseArgs(args, a)) return kExitUsage;

  Globals& g = globals();
  ReportDefinition definition;
  if (a.kind == "labels") {
    if (!labelRequest(a)) return kExitUsage;
    definition = printQslLabels();
  } else if (a.kind == "date") {
    const auto from = GetDate::parseEntry(QString::fromStdString(a.from));
    const auto to = GetDate::parseEntry(QString::fromStdString(a.to));
    if (!from || !to) {
      printCliError("report", cliText(CliText::ReportBadDate));
      return kExitUsage;
    }
    g.date = *from;
    g.date2 = *to;
    definition = printJurIndex();
  } else if (a.kind == "band") {
    definition = printJurBandKey();
  } else if (a.kind == "radio") {
    const std::string radio = utf8ToCp1251(a.radio);
    if (radio.size() > FixedText<12>::width()) {
      printCliError("report", cliText(CliText::ReportLongCallsign));
      return kExitUsage;
    }
    g.radio.set(radio);
    definition = printJurRadioKey();
  } else {
    g.setDiplom(utf8ToCp1251(a.diplom));
    definition = printJurDiplomKey();
  }

  const CliApplication app(CliApplication::Kind::Gui);
  installFontSubstitutions();
  installDisplayLocale();
  ErrorManager& errors = ErrorManager::instance();
  errors.init();
  errors.setCaptureMode(true);  // no message boxes: messages go to stderr

  ThreadFiles files;
  ProgressLine progress("отчёт");
  const HeadlessReport report =
      runReportHeadless(definition, files, [&](int percent) { progress.show(percent); });
  progress.finish();
  printMessages();
  switch (report.outcome) {
    case ProcessManager::Outcome::Completed:
      break;
    case ProcessManager::Outcome::NoRecords:
      printCliTextTo(stderr, CliText::ReportNoRecords, {});
      return kExitFailed;
    default:
      printCliError("report", cliText(CliText::ReportLogNotRead));
      return kExitFailed;
  }
  const QString pdf = QString::fromLocal8Bit(a.pdf.c_str());
  ProgressLine drawing("PDF");
  if (!ReportEngine::renderToPdf(pdf, report.pages, definition.name,
                                 [&](int percent) { drawing.show(percent); })) {
    drawing.finish();
    printCliError("report", cliText(CliText::ReportNotWritten, {a.pdf}));
    return kExitFailed;
  }
  drawing.finish();
  printCliText(CliText::ReportDone,
               {std::to_string(report.records), std::to_string(report.pages.size()), a.pdf});
  return kExitOk;
}

}  // namespace jurnal::cli
