// The callbook password's store where no secret store runs (as in every test): a file of its
// own, readable by the user alone, written and read at once without waiting for a store.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>

#include "callbook/passwordstore.h"
#include "support/testsupport.h"

namespace jurnal {
namespace {

class PasswordStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { qunsetenv("DBUS_SESSION_BUS_ADDRESS"); }
  static mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }
  test::ScratchFolder m_folder;
  CallbookSettings m_settings{CallbookService::HamQth, "op", ""};
};

TEST_F(PasswordStoreTest, WithoutASecretStoreTheFileIsUsedAtOnceAndOnlyTheUserReadsIt) {
  ASSERT_FALSE(PasswordStore::secretStoreReachable());
  const PasswordStore store(m_folder.path(), m_settings);
  EXPECT_EQ(store.place(), PasswordStore::Place::File);
  // A file left readable by others (an older copy, a careless restore) is narrowed, and a
  // permissive umask does not widen the new one.
  {
    QFile old(store.filePath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  ::chmod(QFile::encodeName(store.filePath()).constData(), 0644);
  const mode_t umaskBefore = ::umask(0);
  QObject context;
  QElapsedTimer timer;
  timer.start();
  bool written = false;
  store.write(&context, QStringLiteral("pässword 1"),
              [&](PasswordStore::Place place, const Result& outcome) {
                written = true;
                EXPECT_EQ(place, PasswordStore::Place::File);
                EXPECT_TRUE(outcome.ok()) << outcome.text();
              });
  ::umask(umaskBefore);
  EXPECT_TRUE(written) << "no secret store to wait for: written at once";
  EXPECT_EQ(modeOf(store.filePath()), static_cast<mode_t>(0600));
  EXPECT_EQ(m_folder.read(QString::fromLatin1(PasswordStore::kFileName)),
            QStringLiteral("pässword 1").toUtf8());

  std::optional<QString> read;
  bool answered = false;
  store.read(&context, [&](const std::optional<QString>& pw) {
    read = pw;
    answered = true;
  });
  EXPECT_TRUE(answered);
  EXPECT_EQ(read.value_or(QString()), QStringLiteral("pässword 1"));
  EXPECT_LT(timer.elapsed(), 1000);
}

TEST_F(PasswordStoreTest, NoPasswordKeptIsSaidSo) {
  const PasswordStore store(m_folder.path(), m_settings);
  QObject context;
  bool answered = false;
  store.read(&context, [&](const std::optional<QString>& pw) {
    answered = true;
    EXPECT_FALSE(pw.has_value());
  });
  EXPECT_TRUE(answered);
}

TEST_F(PasswordStoreTest, AFolderThatTakesNoFileIsAFailureNotASilentLoss) {
  const PasswordStore store(m_folder.file(QStringLiteral("missing/folder")), m_settings);
  QObject context;
  Result outcome;
  store.write(&context, QStringLiteral("x"),
              [&](PasswordStore::Place, const Result& r) { outcome = r; });
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.code(), MessageCode::ForeignText);
}

}  // namespace
}  // namespace jurnal
