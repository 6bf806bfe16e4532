// The process's country book: which of the data folder's files and the packaged file it is
// read from, and the notices about files it refused.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/knowledge/countrybook.h"

namespace jurnal {
namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class SharedCountryBook : public testing::Test {
 protected:
  void SetUp() override {
    m_packagedText = readFile(kPackagedCountryFile);
    if (m_packagedText.empty()) GTEST_SKIP() << "hamradio-files is not installed";
    std::string pattern = (fs::path(::testing::TempDir()) / "countriesXXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    m_data = m_root / "data";
    fs::create_directories(m_data);
    // The packaged file, copied so its version can be set.
    m_packaged = (m_root / "packaged.csv").string();
    writeFile(m_packaged, m_packagedText);
    setPackagedCountryFile(m_packaged);
  }
  void TearDown() override {
    setPackagedCountryFile("");
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }
  // The packaged text with another version entry ("" takes the entry out).
  std::string withVersion(const std::string& version) const {
    std::string text = m_packagedText;
    const std::size_t at = text.find("=VER");
    const std::size_t end = text.find(' ', at);
    text.replace(at, end - at + (version.empty() ? 1 : 0), version.empty() ? "" : "=" + version);
    return text;
  }
  std::string usedPath() const { return sharedCountryBook()->path(); }

  std::string m_packagedText;
  fs::path m_root, m_data;
  std::string m_packaged;
};

TEST_F(SharedCountryBook, TheNewestFileWins) {
  const std::string csv = (m_data / "cty.csv").string();
  const std::string dat = (m_data / "cty.dat").string();
  reloadCountryBook(m_data.string());
  EXPECT_EQ(usedPath(), m_packaged);  // nothing in the data folder

  writeFile(csv, withVersion("VER20991231"));
  reloadCountryBook(m_data.string());
  EXPECT_EQ(usedPath(), csv);
  EXPECT_EQ(sharedCountryBook()->version(), "VER20991231");
  EXPECT_TRUE(countryBookNotices().empty());

  writeFile(csv, withVersion("VER20000101"));  // older than the packaged file
  reloadCountryBook(m_data.string());
  EXPECT_EQ(usedPath(), m_packaged);
  EXPECT_TRUE(countryBookNotices().empty());

  // A cty.dat newer than both.
  std::string datText = readFile("/usr/share/hamradio-files/cty.dat");
  ASSERT_FALSE(datText.empty());
  const std::size_t at = datText.find("=VER");
  datText.replace(at, 12, "=VER20991231");
  writeFile(dat, datText);
  reloadCountryBook(m_data.string());
  EXPECT_EQ(usedPath(), dat);
  EXPECT_EQ(sharedCountryBook()->resolve("UA9FAA").dxcc, 54);
}

// A file without a version entry counts by the day it was written.
TEST_F(SharedCountryBook, AFileWithoutVersionCountsByItsDate) {
  const fs::path csv = m_data / "cty.csv";
  writeFile(csv, withVersion(""));
  reloadCountryBook(m_data.string());
  EXPECT_EQ(usedPath(), csv.string());  // written today
  EXPECT_EQ(sharedCountryBook()->version(), "");
  fs::last_write_time(csv, fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20));
  reloadCountryBook(m_data.string());
  EXPECT_EQ(usedPath(), m_packaged);
}

TEST_F(SharedCountryBook, ADamagedFileGivesANoticeAndThePackagedFileIsUsed) {
  const fs::path csv = m_data / "cty.csv";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"truncated", withVersion("VER20991231").substr(0, 5000)},
      {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\0", 12)},
      {"foreign", "Callsign,Name\nUA3ABC,Ivan\n"},
      {"huge line", "1A,Malta,246,EU,15,28,41.90,-12.43,-1.0," + std::string(10'000'000, 'A')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(csv, c.text);
    reloadCountryBook(m_data.string());
    EXPECT_EQ(usedPath(), m_packaged);
    EXPECT_EQ(sharedCountryBook()->resolve("UA9FAA").dxcc, 54);
    const std::vector<Result> notices = countryBookNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].code(), MessageCode::CountryFileRefused);
    EXPECT_NE(notices[0].text().find(csv.string()), std::string::npos) << notices[0].text();
    EXPECT_NE(notices[0].text().find(m_packaged), std::string::npos) << notices[0].text();
  }
}

TEST_F(SharedCountryBook, NoFileAtAllGivesAnEmptyBookAndANotice) {
  setPackagedCountryFile((m_root / "missing.csv").string());
  reloadCountryBook(m_data.string());
  EXPECT_TRUE(sharedCountryBook()->empty());
  EXPECT_EQ(sharedCountryBook()->resolve("UA9FAA").dxcc, 0);
  EXPECT_EQ(sharedCountryBook()->resolve("UA9FAA").wpx, "UA9");
  const std::vector<Result> notices = countryBookNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].code(), MessageCode::NoCountryData);
  EXPECT_NE(notices[0].text().find("Нет данных о странах"), std::string::npos);
  EXPECT_STREQ(messageText(MessageCode::NoCountryDataShort).text, "нет данных о странах");
  // A damaged file of the operator's, and still nothing to fall back on: both said.
  writeFile(m_data / "cty.dat", "garbage\n");
  reloadCountryBook(m_data.string());
  ASSERT_EQ(countryBookNotices().size(), 2u);
  EXPECT_EQ(countryBookNotices()[0].code(), MessageCode::CountryFileForeign);
  EXPECT_EQ(countryBookNotices()[1].code(), MessageCode::NoCountryData);
}

// Loading in the background: the book is there for whoever asks, once the load has ended.
TEST_F(SharedCountryBook, LoadsInTheBackground) {
  writeFile(m_data / "cty.csv", withVersion("VER20991231"));
  startLoadingCountryBook(m_data.string());
  const std::shared_ptr<const CountryBook> book = sharedCountryBook();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->path(), (m_data / "cty.csv").string());
  EXPECT_EQ(book->resolve("KH6/W1AW").dxcc, 110);
}

}  // namespace
}  // namespace jurnal
