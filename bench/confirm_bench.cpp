// Confirmations benchmark: a LoTW report of N confirmations matched against a generated log of
// M contacts and marked, the way «Загрузить отчёт LoTW/eQSL...» and `jurnal-cli confirm` run it
// in slices of records, one transaction each: 10 000 as the command runs it by default, 500 as
// the window does. The report holds every tenth contact of the log, shifted by up to 10
// minutes, with one in ten under a callsign the log does not have (so the unmatched file is
// written too). Prints the wall time of the run and its counts.
//   bench_confirm [contacts [confirmations [slice]]]   (default: 1000000 100000 10000)
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/adif/adifbands.h"
#include "core/adif/adifcontact.h"
#include "core/confirm/confirmationimport.h"
#include "core/daytime.h"
#include "core/files/generator.h"
#include "core/files/jurnalfile.h"
#include "core/sqlite/sqlitestatement.h"

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;
using namespace jurnal;

namespace {

std::string field(std::string_view name, std::string_view value) {
  return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + std::string(value);
}

double secondsSince(Steady::time_point since) {
  return std::chrono::duration<double>(Steady::now() - since).count();
}

// Processor time of this process so far (user and system), seconds.
double cpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t contacts = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const std::int64_t confirmations = argc > 2 ? std::atoll(argv[2]) : 100000;
  const int slice = argc > 3 ? std::atoi(argv[3]) : 10000;
  std::string pattern = (fs::temp_directory_path() / "bench-confirm-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());

  JurnalFile file(folder.string());
  if (!file.create() || file.open(OpenMode::ReadWrite) != OpenOutcome::Ok) {
    std::fprintf(stderr, "log not made: %s\n", file.lastError().text().c_str());
    return 1;
  }
  auto t0 = Steady::now();
  if (Result s = Generator::generate(file, contacts, 42, dateFromCalendar(2026, 12, 1)); !s) {
    std::fprintf(stderr, "generate failed: %s\n", s.text().c_str());
    return 1;
  }
  std::printf("log of %lld contacts generated in %.1f s\n", static_cast<long long>(contacts),
              secondsSince(t0));

  // The report: evenly spread contacts of the log, as LoTW lists them.
  const std::int64_t every = std::max<std::int64_t>(1, contacts / confirmations);
  std::string report =
      field("PROGRAMID", "LoTW") + field("APP_LoTW_LASTQSL", "2026-12-01") + "<EOH>\n";
  {
    SqliteStatement st(file.connection(),
                       "SELECT radio, date, uts, band FROM jurnal WHERE id % ?1 = 0 AND radio <> ''"
                       " AND uts > 0 LIMIT ?2");
    st.bind(1, every);
    st.bind(2, confirmations);
    std::int64_t n = 0;
    while (st.step() == SQLITE_ROW) {
      const std::string band(adifBandNameOf(st.real(3)));
      if (band.empty()) continue;
      std::string call(st.text(0));
      if (++n % 10 == 0) call += "/QQ";  // not in the log
      const auto uts = static_cast<std::int32_t>(st.int64(2));
      const std::int32_t shifted =
          std::min(uts + static_cast<std::int32_t>(n % 11) * kTimePerMinute, kLastValidTime);
      report += field("CALL", call) + field("BAND", band) + field("MODE", "SSB") +
                field("QSO_DATE", adifDateText(static_cast<std::int32_t>(st.int64(1)))) +
                field("TIME_ON", adifTimeText(shifted)) + field("QSL_RCVD", "Y") +
                field("QSLRDATE", "20261201") + field("DXCC", "230") + "<EOR>\n";
    }
  }
  const fs::path path = folder / "lotwreport.adi";
  std::ofstream(path, std::ios::binary) << report;

  for (int pass = 1; pass <= 2; ++pass) {
    t0 = Steady::now();
    const double cpu0 = cpuSeconds();
    ConfirmationImport run(file, folder.string());
    if (Result r = run.start(path.string()); !r) {
      std::fprintf(stderr, "%s\n", r.text().c_str());
      return 1;
    }
    while (run.step(slice)) {
    }
    const Result written = run.finish();
    const double wall = secondsSince(t0);
    const double cpu = cpuSeconds() - cpu0;
    const ConfirmationCounts& c = run.counts();
    std::printf(
        "import %d: %.2f s wall, %.2f s cpu: %lld confirmed, %lld already, %lld ambiguous, %lld "
        "not found%s\n",
        pass, wall, cpu, static_cast<long long>(c.confirmed), static_cast<long long>(c.already),
        static_cast<long long>(c.ambiguous), static_cast<long long>(c.unmatched),
        run.failure().ok() && written.ok() ? "" : " (FAILED)");
  }
  file.close();
  fs::remove_all(folder);
  return 0;
}
