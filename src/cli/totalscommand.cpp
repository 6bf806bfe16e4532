// jurnal-cli totals: rebuilds BONUS from JURNAL in the working directory exactly as the
// journal window's F5 does, then prints one line per record in key order: the diploma name,
// a tab, the sum (UTF-8).
#include <cstdio>

#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "core/files/bonusstore.h"
#include "core/files/bonustotals.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalstore.h"
#include "core/files/threadfiles.h"
#include "core/text/fixedtext.h"
#include "core/text/win1251.h"

namespace jurnal::cli {

int runTotals(const std::vector<std::string>& args) {
  if (!args.empty()) return kExitUsage;
  ThreadFiles files;
  if (!FileManager::jurnal().open(files)) return kExitFailed;  // the report went to stderr
  if (!FileManager::bonus().open(files)) {
    FileManager::jurnal().close(files);
    return kExitFailed;
  }
  BonusStore& bonus = *files.bonusStore();
  const Result s = rebuildBonusTotals(*files.jurnalStore(), bonus);
  int status = kExitOk;
  if (!s) {
    printCliError("totals", cliText(CliText::TotalsNotRebuilt, {s.text()}));
    status = kExitFailed;
  } else {
    for (const BonusRow& row : bonus.readAll())
      std::printf("%s\t%d\n", cp1251ToUtf8(fieldText(row.rec.diplomName)).c_str(),
                  static_cast<int>(row.rec.summa.get()));
  }
  FileManager::bonus().close(files);
  FileManager::jurnal().close(files);
  return status;
}

}  // namespace jurnal::cli
