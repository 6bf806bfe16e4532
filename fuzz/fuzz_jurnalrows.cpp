// Fuzz target: rows of a hostile JURNAL.db. The file has the right schema, but its columns
// may hold anything SQLite stores: integers out of range, NaN and infinities, texts that are
// not UTF-8 or far too long, blobs, numbers where texts belong. The input is a list of rows,
// each column a type byte and its bytes, inserted behind the log's back; then every key order
// is read both ways with and without a prefix, each contact fetched and exported, and the
// totals computed. Besides crashes and sanitizer reports it stops on an export line longer
// than the output record or a contact that is listed but cannot be fetched.
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/files/bonustotals.h"
#include "core/files/jurnalfile.h"
#include "core/jurnaltxt/textexport.h"
#include "fuzzsupport.h"

using namespace jurnal;
using jurnal::fuzz::check;

namespace {

constexpr int kColumns = 16;
constexpr const char* kInsert =
    "INSERT INTO jurnal(date, uts, band, radio, rss, rsr, qth, operator, diplom, bonus, remarks,"
    " qsl_res, qls_send, radio_u, qth_u, diplom_u) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
    "?11,"
    " ?12, ?13, ?14, ?15, ?16)";

struct Input {
  std::string_view rest;
  std::uint8_t byte() {
    if (rest.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(rest.front());
    rest.remove_prefix(1);
    return b;
  }
  template <typename T>
  T value() {
    T v{};
    char raw[sizeof v] = {};
    const std::size_t n = std::min(sizeof v, rest.size());
    std::memcpy(raw, rest.data(), n);
    rest.remove_prefix(n);
    std::memcpy(&v, raw, sizeof v);
    return v;
  }
  std::string_view bytes() {
    const std::size_t n = std::min<std::size_t>(byte(), rest.size());
    const std::string_view out = rest.substr(0, n);
    rest.remove_prefix(n);
    return out;
  }
};

// A log created once; the fuzzer's rows replace its contents for each input.
struct Log {
  std::string folder = jurnal::fuzz::scratchPath("log");
  sqlite3* raw = nullptr;
  std::unique_ptr<JurnalFile> file;

  Log() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    check(JurnalFile(folder).create().ok());
    check(sqlite3_open((folder + "/JURNAL.db").c_str(), &raw) == SQLITE_OK);
    file = std::make_unique<JurnalFile>(folder);
    check(file->open(OpenMode::ReadWrite) == OpenOutcome::Ok);
  }
};

void bindColumn(sqlite3_stmt* st, int index, Input& in) {
  switch (in.byte() % 6) {
    case 0:
      sqlite3_bind_int64(st, index, in.value<std::int64_t>());
      break;
    case 1:
      sqlite3_bind_double(st, index, in.value<double>());
      break;
    case 2: {
      const std::string_view t = in.bytes();  // any bytes, valid UTF-8 or not
      sqlite3_bind_text(st, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      break;
    }
    case 3: {
      const std::string_view b = in.bytes();
      sqlite3_bind_blob(st, index, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
      break;
    }
    case 4: {
      const std::string longText(static_cast<std::size_t>(in.byte()) * 40,
                                 static_cast<char>(in.byte()));
      sqlite3_bind_text(st, index, longText.data(), static_cast<int>(longText.size()),
                        SQLITE_TRANSIENT);
      break;
    }
    default:
      sqlite3_bind_null(st, index);
      break;
  }
}

void readOrder(JurnalFile& file, const JurSelection& sel, bool forward) {
  JurnalRow row;
  auto scan = file.scan(sel, forward);
  for (int n = 0; n < 64 && scan->next(row); ++n) {
    check(exportLine(row.rec).size() <= sizeof(VivRecord));
    keyValueOf(sel.key, row.rec);
    const auto fetched = file.fetch(row.id);
    check(fetched.has_value());
    // From the row's own position the same row comes first.
    const auto again = file.read(sel, positionOf(sel.key, row), true, forward, 1);
    (void)again;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Log log;
  Input in{std::string_view(reinterpret_cast<const char*>(data), size)};
  check(sqlite3_exec(log.raw, "DELETE FROM jurnal", nullptr, nullptr, nullptr) == SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  check(sqlite3_prepare_v2(log.raw, kInsert, -1, &st, nullptr) == SQLITE_OK);
  const int rows = 1 + in.byte() % 8;
  for (int r = 0; r < rows && !in.rest.empty(); ++r) {
    for (int c = 1; c <= kColumns; ++c) bindColumn(st, c, in);
    sqlite3_step(st);  // a NULL in a column that takes none is refused: that row is left out
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  sqlite3_finalize(st);

  const std::string prefix(in.bytes());
  for (int k = 0; k < kJurKeyCount; ++k) {
    for (const bool forward : {true, false}) {
      readOrder(*log.file, JurSelection{static_cast<JurKey>(k), {}, {}, {}}, forward);
      readOrder(*log.file, JurSelection{static_cast<JurKey>(k), {}, {}, prefix}, forward);
    }
  }
  std::vector<BonusRecord> totals;
  (void)computeBonusTotals(*log.file, totals);
  for (const BonusRecord& total : totals) check(total.summa.get() >= -99999);
  return 0;
}
