// Country book benchmark: the resolution of one callsign, over the ~85 000 callsigns of the
// packaged MASTER.SCP (each timed alone: median and 99th percentile, and all of them in a row:
// mean), and loading the packaged country file in each layout.
//   bench_countrybook [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "core/knowledge/countrybook.h"

using namespace jurnal;

namespace {

constexpr const char* kMasterScp = "/usr/share/hamradio-files/MASTER.SCP";
constexpr const char* kPackagedDat = "/usr/share/hamradio-files/cty.dat";

// The callsigns of the super-check-partial file: one a line, '#' lines are comments.
const std::vector<std::string>& masterCalls() {
  static const std::vector<std::string> kCalls = [] {
    std::vector<std::string> out;
    std::ifstream in(kMasterScp);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] != '#') out.push_back(line);
    }
    return out;
  }();
  return kCalls;
}

const CountryBook& packagedBook() {
  static const CountryBook kBook = [] {
    CountryBook b;
    CountryBook::load(kPackagedCountryFile, b);
    return b;
  }();
  return kBook;
}

bool haveData(benchmark::State& state) {
  if (!packagedBook().empty() && !masterCalls().empty()) return true;
  state.SkipWithError("hamradio-files is not installed");
  return false;
}

// Each call timed alone: the median and the 99th percentile of one resolution.
void resolveEach(benchmark::State& state) {
  if (!haveData(state)) return;
  const auto& calls = masterCalls();
  const CountryBook& book = packagedBook();
  std::vector<double> nanoseconds(calls.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(book.resolve(calls[i]));
      const auto end = std::chrono::steady_clock::now();
      nanoseconds[i] = std::chrono::duration<double, std::nano>(end - start).count();
    }
  }
  std::sort(nanoseconds.begin(), nanoseconds.end());
  state.counters["calls"] = static_cast<double>(calls.size());
  state.counters["median_ns"] = nanoseconds[nanoseconds.size() / 2];
  state.counters["p99_ns"] = nanoseconds[nanoseconds.size() * 99 / 100];
  state.counters["max_ns"] = nanoseconds.back();
}
BENCHMARK(resolveEach)->Unit(benchmark::kMillisecond)->Iterations(5);

// All the calls in a row: the mean of one resolution is the time per item.
void resolveAll(benchmark::State& state) {
  if (!haveData(state)) return;
  const auto& calls = masterCalls();
  const CountryBook& book = packagedBook();
  for (auto _ : state)
    for (const std::string& call : calls) benchmark::DoNotOptimize(book.resolve(call));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * calls.size()));
}
BENCHMARK(resolveAll)->Unit(benchmark::kMillisecond);

void wpxPrefixOfEach(benchmark::State& state) {
  if (!haveData(state)) return;
  const auto& calls = masterCalls();
  for (auto _ : state)
    for (const std::string& call : calls) benchmark::DoNotOptimize(wpxPrefix(call));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * calls.size()));
}
BENCHMARK(wpxPrefixOfEach)->Unit(benchmark::kMillisecond);

void loadFile(benchmark::State& state, const char* path) {
  for (auto _ : state) {
    CountryBook book;
    if (!CountryBook::load(path, book)) {
      state.SkipWithError("the packaged country file cannot be read");
      return;
    }
    benchmark::DoNotOptimize(book);
  }
}
BENCHMARK_CAPTURE(loadFile, csv, kPackagedCountryFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadFile, dat, kPackagedDat)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
