// Where the log is kept ([Storage] Server=) and which server addresses the settings take.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/settings/storagesettings.h"

using namespace jurnal;
namespace fs = std::filesystem;

namespace {

class StorageSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "storageXXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    m_ini = (m_dir / "config.ini").string();
  }
  void TearDown() override { fs::remove_all(m_dir); }
  std::string contents() const {
    std::ifstream in(m_ini, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path m_dir;
  std::string m_ini;
};

}  // namespace

TEST_F(StorageSettingsTest, EmptyByDefaultAndTheAddressKeptAsWritten) {
  EXPECT_EQ(loadStorageSettings(m_ini).server, "") << "no file: the data folder's log";
  std::ofstream(m_ini, std::ios::binary) << "[Storage]\r\nServer=  \r\n";
  EXPECT_EQ(loadStorageSettings(m_ini).server, "");

  const StorageSettings club{"postgresql://op1@clubpc:5432/clublog"};
  ASSERT_TRUE(saveStorageSettings(m_ini, club));
  EXPECT_EQ(loadStorageSettings(m_ini), club);
  EXPECT_NE(contents().find("[Storage]\r\nServer=postgresql://op1@clubpc:5432/clublog\r\n"),
            std::string::npos)
      << contents();

  ASSERT_TRUE(saveStorageSettings(m_ini, {}));
  EXPECT_EQ(loadStorageSettings(m_ini).server, "") << "emptied: back to the data folder";
}

TEST_F(StorageSettingsTest, ServerAddressesCheckedBeforeAnyConnection) {
  const struct {
    const char* uri;
    MessageCode code;
  } cases[] = {
      {"", MessageCode::None},
      {"   ", MessageCode::None},
      {"postgresql://op1@clubpc:5432/clublog", MessageCode::None},
      {" postgresql://op1@clubpc/clublog ", MessageCode::None},
      {"postgres://clubpc", MessageCode::None},
      {"postgresql://", MessageCode::None},
      {"postgresql:///clublog?host=%2Fvar%2Frun%2Fpostgresql", MessageCode::None},
      {"postgresql://op1@[::1]:5433/clublog", MessageCode::None},
      {"postgresql://a.club.org:5432,b.club.org:5433/clublog?connect_timeout=5", MessageCode::None},
      {"postgresql://op%40club@clubpc/club%20log", MessageCode::None},
      {"clubpc:5432/clublog", MessageCode::ServerUriNoScheme},
      {"host=clubpc dbname=clublog", MessageCode::ServerUriNoScheme},
      {"http://clubpc/clublog", MessageCode::ServerUriNoScheme},
      {"PostgreSQL://clubpc/clublog", MessageCode::ServerUriNoScheme},
      {"postgresql://club pc/clublog", MessageCode::ServerUriBadCharacter},
      {"postgresql://clubpc/club\tlog", MessageCode::ServerUriBadCharacter},
      {"postgresql://clubpc:0/clublog", MessageCode::ServerUriBadPort},
      {"postgresql://clubpc:65536/clublog", MessageCode::ServerUriBadPort},
      {"postgresql://clubpc:54x2/clublog", MessageCode::ServerUriBadPort},
      {"postgresql://clubpc:/clublog", MessageCode::ServerUriBadPort},
      {"postgresql://club+pc/clublog", MessageCode::ServerUriBadHost},
      {"postgresql://op1@club@pc/clublog", MessageCode::ServerUriBadHost},
      {"postgresql://[::1/clublog", MessageCode::ServerUriBadHost},
      {"postgresql://[::1]x/clublog", MessageCode::ServerUriBadHost},
      {"postgresql://clubpc/club%2", MessageCode::ServerUriBadEscape},
      {"postgresql://clubpc/club%zzlog", MessageCode::ServerUriBadEscape},
      {"postgresql://clubpc/club%00log", MessageCode::ServerUriBadEscape},
      {"postgresql://clubpc/clublog?sslmode", MessageCode::ServerUriBadParameter},
      {"postgresql://clubpc/clublog?=x", MessageCode::ServerUriBadParameter},
      // A password is refused wherever the address carries it.
      {"postgresql://op1:secret@clubpc:5432/clublog", MessageCode::ServerUriHasPassword},
      {"postgresql://op1:@clubpc/clublog", MessageCode::ServerUriHasPassword},
      {"postgresql://op1@clubpc/clublog?password=secret", MessageCode::ServerUriHasPassword},
      {"postgresql://clubpc/clublog?sslmode=require&password=x", MessageCode::ServerUriHasPassword},
      {"postgresql://op1:pass word@clubpc/clublog?sslmode", MessageCode::ServerUriHasPassword},
      {"postgresql://clubpc/clublog?old_password=x", MessageCode::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    const Result r = checkServerUri(c.uri);
    EXPECT_EQ(r.code(), c.code) << r.text();
    EXPECT_EQ(r.text().empty(), r.ok());
  }
  EXPECT_NE(checkServerUri("postgresql://op1:secret@clubpc/clublog").text().find("~/.pgpass"),
            std::string::npos)
      << "the refusal says where the password goes";
  EXPECT_EQ(checkServerUri("postgresql://clubpc:99999/x").text(),
            "Порт «99999» в адресе сервера должен быть числом от 1 до 65535.");
}
