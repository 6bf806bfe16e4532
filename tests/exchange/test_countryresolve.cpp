// The countries of the log's contacts resolved under the progress window: a log an older version
// left (contacts without a place) is resolved as the frame starts it, in slices, and the menu's
// pass resolves every contact again and says how many; Cancel keeps what was committed and the
// next start resolves the rest.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

#include <QPointer>

#include "core/files/filemanager.h"
#include "core/files/generator.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "exchange/countryresolve.h"
#include "platform/context.h"
#include "platform/errormanager.h"
#include "support/testsupport.h"

using namespace jurnal;
using jurnal::test::ScratchFolder;
using jurnal::test::waitFor;

namespace {

class CountryResolveTest : public ::testing::Test {
 protected:
  void SetUp() override { ErrorManager::instance().takeMessages(); }
  void TearDown() override { ErrorManager::instance().takeMessages(); }

  // A log of `count` generated contacts as an older version leaves it: without places.
  void olderLog(std::int64_t count) {
    ThreadFiles files;
    ASSERT_TRUE(FileManager::jurnal().open(files));
    ASSERT_TRUE(Generator::generate(*files.jurnalFile(), count, 7, 740000));
    sqlite3_exec(files.jurnalFile()->connection(), "DROP TABLE jurnal_country", nullptr, nullptr,
                 nullptr);
    FileManager::jurnal().close(files);
  }
  std::int64_t places() {
    ThreadFiles files;
    EXPECT_TRUE(FileManager::jurnal().open(files));
    SqliteStatement st(files.jurnalFile()->connection(), "SELECT count(*) FROM jurnal_country");
    const std::int64_t n = st.step() == SQLITE_ROW ? st.int64(0) : -1;
    st = SqliteStatement();
    FileManager::jurnal().close(files);
    return n;
  }
  // Runs the procedure; `cancelEarly` cancels it as soon as its walk has begun.
  std::optional<Response> run(CountryResolution::Scope scope, bool cancelEarly = false) {
    auto* p = new CountryResolve(std::make_shared<Context>(), scope);
    QPointer<CountryResolve> guard(p);
    std::optional<Response> response;
    QObject::connect(p, &Procedure::finished, [&response](Response r) { response = r; });
    p->start();
    if (cancelEarly && guard && guard->processManager()) guard->processManager()->cancel();
    EXPECT_TRUE(waitFor([&] { return response.has_value(); }, 60000));
    jurnal::test::pumpEvents();
    return response;
  }

  ScratchFolder m_folder;
};

TEST_F(CountryResolveTest, AnOlderLogIsResolvedAtStartAndCancelKeepsTheRestForNextTime) {
  olderLog(30000);
  // Cancelled at once: a consistent log, at most the first slice placed.
  EXPECT_EQ(run(CountryResolution::Scope::Missing, true), Response::Cancelled);
  const std::int64_t afterCancel = places();
  EXPECT_LT(afterCancel, 30000);
  // The next start resolves the rest, without a word.
  EXPECT_EQ(run(CountryResolution::Scope::Missing), Response::Completed);
  EXPECT_EQ(places(), 30000);
  EXPECT_TRUE(ErrorManager::instance().takeMessages().isEmpty());
  // With nothing left to do the start opens no window and ends at once.
  EXPECT_EQ(run(CountryResolution::Scope::Missing), Response::Cancelled);
}

TEST_F(CountryResolveTest, TheMenuResolvesEveryContactAgainAndSaysHowMany) {
  olderLog(500);
  EXPECT_EQ(run(CountryResolution::Scope::All), Response::Completed);
  EXPECT_EQ(places(), 500);
  const auto messages = ErrorManager::instance().takeMessages();
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_EQ(messages.last().text.toStdString(), "Страны и зоны определены заново для связей: 500.");
}

}  // namespace
