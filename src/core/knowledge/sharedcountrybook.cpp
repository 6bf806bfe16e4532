// The process's one country book: which file it is read from, loading it off the window
// thread, and the notices about files that were refused.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <future>
#include <mutex>
#include <system_error>

#include "core/knowledge/countrybook.h"

namespace jurnal {
namespace {

namespace fs = std::filesystem;

struct Choice {
  std::shared_ptr<const CountryBook> book;
  std::vector<Result> notices;
};

struct SharedBook {
  std::mutex mutex;
  std::shared_ptr<const CountryBook> book;  // null until a load has ended
  std::vector<Result> notices;
  std::shared_future<void> loading;  // the background load, while one was started
  std::string packagedPath;          // set by a test; empty = the environment or the default
  std::mutex loadMutex;              // one load at a time
};

SharedBook& shared() {
  static SharedBook book;
  return book;
}

std::string packagedPath() {
  {
    const std::lock_guard lock(shared().mutex);
    if (!shared().packagedPath.empty()) return shared().packagedPath;
  }
  const char* fromEnvironment = std::getenv("JURNAL_PACKAGED_CTY");
  return fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment
                                                                : kPackagedCountryFile;
}

// The day a file stands for, as yyyymmdd: its version entry's, else its modification day (UTC).
long fileDay(const CountryBook& book) {
  const std::string& version = book.version();
  if (version.size() == 11) return std::strtol(version.c_str() + 3, nullptr, 10);
  std::error_code error;
  const auto written = fs::last_write_time(book.path(), error);
  if (error) return 0;
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
  std::tm day{};
  if (gmtime_r(&seconds, &day) == nullptr) return 0;
  return (day.tm_year + 1900L) * 10000 + (day.tm_mon + 1L) * 100 + day.tm_mday;
}

// The newest readable file of the data folder's cty.csv and cty.dat and the packaged file;
// the operator's file wins a tie.
Choice chooseBook(const std::string& dataFolder, const std::string& packaged) {
  Choice choice;
  long bestDay = -1;
  std::vector<Result> refused;
  const auto consider = [&](const std::string& path, bool operators) {
    auto book = std::make_shared<CountryBook>();
    if (Result r = CountryBook::load(path, *book); !r) {
      if (operators || r.code() != MessageCode::CountryFileNotRead ||
          r.args().size() < 2 || r.args()[1] != messageText(MessageCode::FileNotFound).text)
        refused.push_back(r);
      return;
    }
    const long day = fileDay(*book);
    if (day > bestDay) {
      bestDay = day;
      choice.book = std::move(book);
    }
  };
  for (const char* name : {"cty.csv", "cty.dat"}) {
    const fs::path path = fs::path(dataFolder.empty() ? "." : dataFolder) / name;
    std::error_code error;
    if (fs::exists(path, error)) consider(path.string(), true);
  }
  consider(packaged, false);
  if (choice.book) {
    for (const Result& r : refused)
      choice.notices.emplace_back(MessageCode::CountryFileRefused,
                                  std::vector<std::string>{r.args().empty() ? "" : r.args()[0],
                                                           r.text(), choice.book->path()});
  } else {
    choice.notices = refused;
    choice.notices.emplace_back(MessageCode::NoCountryData, std::vector<std::string>{packaged});
    choice.book = std::make_shared<CountryBook>();
  }
  return choice;
}

void loadShared(const std::string& dataFolder) {
  const std::string packaged = packagedPath();
  const std::lock_guard loadLock(shared().loadMutex);
  Choice choice = chooseBook(dataFolder, packaged);
  const std::lock_guard lock(shared().mutex);
  shared().book = std::move(choice.book);
  shared().notices = std::move(choice.notices);
}

void waitForLoading() {
  std::shared_future<void> pending;
  {
    const std::lock_guard lock(shared().mutex);
    pending = shared().loading;
  }
  if (pending.valid()) pending.wait();
}

}  // namespace

std::shared_ptr<const CountryBook> sharedCountryBook() {
  waitForLoading();
  {
    const std::lock_guard lock(shared().mutex);
    if (shared().book) return shared().book;
  }
  loadShared(".");
  const std::lock_guard lock(shared().mutex);
  return shared().book;
}

void startLoadingCountryBook(const std::string& dataFolder) {
  waitForLoading();
  const std::lock_guard lock(shared().mutex);
  shared().loading = std::async(std::launch::async, [dataFolder] { loadShared(dataFolder); });
}

void reloadCountryBook(const std::string& dataFolder) {
  waitForLoading();
  loadShared(dataFolder);
}

std::vector<Result> countryBookNotices() {
  waitForLoading();
  const std::lock_guard lock(shared().mutex);
  return shared().notices;
}

void setPackagedCountryFile(const std::string& path) {
  waitForLoading();
  const std::lock_guard lock(shared().mutex);
  shared().packagedPath = path;
}

}  // namespace jurnal
