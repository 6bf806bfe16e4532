// The callbook's core: the base call a service is asked for, the [Callbook] section and the
// cache file of answers with their age.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/callbook/callbookcache.h"
#include "core/callbook/callbookentry.h"
#include "core/settings/callbooksettings.h"
#include "storagetestsupport.h"

using namespace jurnal;
using jurnal::testing::TempFolder;

namespace {

TEST(CallbookBaseCall, PrefixesAndSuffixesAreLeftOut) {
  const struct {
    const char* typed;
    const char* base;
  } cases[] = {
      {"w1aw", "W1AW"},
      {"W1AW/P", "W1AW"},
      {"DL/W1AW", "W1AW"},
      {"DL/W1AW/P", "W1AW"},
      {"OK7AK/QRP", "OK7AK"},
      {"UA3ABC/1", "UA3ABC"},
      {"VP2E/W1ABC/MM", "W1ABC"},
      {" ua3abc ", "UA3ABC"},
      {"3D2/DL1ABC", "DL1ABC"},
      {"", ""},
      {"/P", ""},
      {"ABC", ""},
      {"U A3ABC", ""},
      {"ЖЖ3ABC", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(callbookBaseCall(c.typed), c.base);
  }
}

TEST(CallbookSettings, SectionReadWrittenAndQueryAddressMade) {
  TempFolder dir;
  const std::string ini = dir.file("config.ini");
  EXPECT_EQ(loadCallbookSettings(ini).service, CallbookService::None) << "no file: no service";
  const CallbookSettings s{CallbookService::Qrz, "op", "http://127.0.0.1:8080/xml"};
  ASSERT_TRUE(saveCallbookSettings(ini, s));
  EXPECT_EQ(loadCallbookSettings(ini), s);
  std::ifstream in(ini);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("Service=qrz"), std::string::npos) << text;

  const struct {
    CallbookService service;
    const char* url;
    const char* query;
  } cases[] = {
      {CallbookService::HamQth, "", "https://www.hamqth.com/xml.php"},
      {CallbookService::Qrz, "", "https://xmldata.qrz.com/xml/current/"},
      {CallbookService::HamQth, "http://127.0.0.1:8080", "http://127.0.0.1:8080/xml.php"},
      {CallbookService::Qrz, "http://mirror/qrz/", "http://mirror/qrz/"},
      {CallbookService::None, "http://mirror/", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(callbookQueryUrl({c.service, "op", c.url}), c.query);
  }
}

TEST(CallbookCache, KeepsOneAnswerPerCallAcrossOpenings) {
  TempFolder dir;
  const std::string path = dir.file(CallbookCache::kFileName);
  CallbookEntry e{.call = "UA3ABC",
                  .name = "Александр",
                  .qth = "Сергиев Посад",
                  .grid = "KO86ug",
                  .dxcc = 54,
                  .cq = 16,
                  .itu = 29,
                  .source = "hamqth",
                  .fetched = 1'700'000'000};
  {
    CallbookCache cache;
    ASSERT_TRUE(cache.open(path)) << cache.lastError().text();
    EXPECT_FALSE(cache.find("UA3ABC"));
    ASSERT_TRUE(cache.store(e));
    e.name = "Саша";  // a refresh replaces the entry
    e.fetched += 10;
    ASSERT_TRUE(cache.store(e));
  }
  CallbookCache again;
  ASSERT_TRUE(again.open(path));
  const auto kept = again.find("UA3ABC");
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, e);
  EXPECT_FALSE(again.find("ua3abc")) << "asked by the base call, upper case";
}

TEST(CallbookCache, AnAnswerIsFetchedAgainAfterThirtyDays) {
  const std::int64_t day = std::int64_t{24} * 3600, t = 1'700'000'000;
  EXPECT_FALSE(CallbookCache::isStale(t, t + 30 * day));
  EXPECT_TRUE(CallbookCache::isStale(t, t + 30 * day + 1));
}

TEST(CallbookCache, AFileThatIsNoDatabaseIsRefusedNotOverwritten) {
  TempFolder dir;
  const std::string path = dir.file(CallbookCache::kFileName);
  std::ofstream(path) << "not a database at all, but some text that is long enough";
  CallbookCache cache;
  EXPECT_FALSE(cache.open(path));
  EXPECT_FALSE(cache.find("W1AW"));
  EXPECT_FALSE(cache.store(CallbookEntry{.call = "W1AW"}));
  std::ifstream in(path);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.rfind("not a database", 0), 0u);
}

}  // namespace
