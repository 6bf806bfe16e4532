// What the contact log's store keeps beside a contact, on every store a test program names
// (support/journalstores.h): the fields its record has no place for and the place resolved from
// its callsign, through insert, change and removal, and the ADIF export that writes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/adif/adireader.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalstore.h"
#include "core/files/threadfiles.h"
#include "exchange/adifexportrun.h"
#include "support/countryfixture.h"
#include "support/journalstores.h"
#include "support/testcontact.h"
#include "support/testsupport.h"

namespace jurnal {
namespace {

using test::Contact;

class StoreFields : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string why;
    if (!test::useJournalStore(GetParam(), why)) GTEST_SKIP() << why;
    ASSERT_TRUE(FileManager::jurnal().open(m_files));
    m_store = m_files.jurnalStore();
    ASSERT_NE(m_store, nullptr);
  }
  void TearDown() override {
    FileManager::jurnal().close(m_files);
    test::resetJournalStore();
  }

  std::int64_t add(const Contact& c) {
    std::int64_t id = 0;
    EXPECT_TRUE(m_store->insert(test::makeContact(c), &id).ok());
    return id;
  }
  std::vector<std::string> keptNames(std::int64_t id) {
    AdifRecord kept;
    m_store->keptFields(id, kept);
    std::vector<std::string> names;
    for (const AdifField& f : kept) names.push_back(f.name + "=" + f.value);
    return names;
  }

  test::ScratchFolder m_folder;
  test::CountryFixture m_countries{m_folder.path()};
  ThreadFiles m_files;
  JurnalStore* m_store = nullptr;
};

TEST_P(StoreFields, KeptFieldsAndThePlaceGoWithTheContact) {
  const std::int64_t id = add({.date = 9000, .band = 14.074, .radio = "dl1abc", .uts = 1});
  const std::int64_t other = add({.date = 9001, .band = 7.0, .radio = "UA3ABC", .uts = 1});
  ASSERT_GT(id, 0);
  // A new contact's place is resolved from its callsign.
  const auto placed = m_store->place(id);
  ASSERT_TRUE(placed.has_value());
  EXPECT_EQ(placed->dxcc, 230);
  EXPECT_EQ(placed->cqZone, 14);
  EXPECT_EQ(placed->continent, "EU");
  EXPECT_EQ(placed->fromFile, 0u);
  EXPECT_EQ(m_store->place(other)->dxcc, 54);

  // Set at once, names in any case; read one by one and all by name.
  ASSERT_TRUE(
      m_store->keep(id, {{"mode", "FT8"}, {"GRIDSQUARE", "JO62"}, {"QTH_INTL", "Köln"}}).ok());
  EXPECT_TRUE(m_store->keepsFields());
  EXPECT_EQ(m_store->keptField(id, "MODE"), "FT8");
  EXPECT_EQ(m_store->keptField(id, "qth_intl"), "Köln");
  EXPECT_EQ(m_store->keptField(other, "MODE"), "");
  EXPECT_EQ(keptNames(id),
            (std::vector<std::string>{"GRIDSQUARE=JO62", "MODE=FT8", "QTH_INTL=Köln"}));
  // An empty value removes one field, the others stay.
  ASSERT_TRUE(m_store->keep(id, {{"GRIDSQUARE", ""}, {"MODE", "CW"}}).ok());
  EXPECT_EQ(keptNames(id), (std::vector<std::string>{"MODE=CW", "QTH_INTL=Köln"}));

  // A change keeps the fields; a new callsign is placed again.
  ASSERT_TRUE(m_store->fetch(id).has_value());
  ASSERT_TRUE(
      m_store
          ->update(
              id,
              test::makeContact(
                  {.date = 9000, .band = 14.074, .radio = "JA1XYZ", .remarks = "tnx", .uts = 1}))
          .ok());
  EXPECT_EQ(keptNames(id), (std::vector<std::string>{"MODE=CW", "QTH_INTL=Köln"}));
  EXPECT_EQ(m_store->place(id)->dxcc, 339);
  EXPECT_EQ(m_store->place(id)->continent, "AS");

  // A removal takes both; keeping fields of a contact that is gone is refused.
  ASSERT_TRUE(m_store->remove(id).ok());
  EXPECT_TRUE(keptNames(id).empty());
  EXPECT_FALSE(m_store->place(id).has_value());
  EXPECT_EQ(m_store->keep(id, {{"MODE", "SSB"}}).code(), MessageCode::StoreRecordNotFound);
  EXPECT_EQ(m_store->place(other)->dxcc, 54);
}

TEST_P(StoreFields, AdifExportWritesTheKeptFieldsAndThePlaces) {
  const std::int64_t first = add({.date = 9000, .band = 14.074, .radio = "DL1ABC", .uts = 1});
  add({.date = 9001, .band = 7.0, .radio = "R9ABC", .uts = 2, .rss = "599"});
  ASSERT_TRUE(m_store->keep(first, {{"MODE", "FT8"}, {"GRIDSQUARE", "JO62"}}).ok());
  FileManager::jurnal().close(m_files);

  AdifExportSettings settings;
  settings.path = m_folder.file(QStringLiteral("out.adi")).toStdString();
  settings.defaultMode = "SSB";
  ThreadFiles files;
  const AdifExportResult exported = runAdifExportHeadless(files, settings);
  EXPECT_TRUE(exported.error.empty()) << exported.error;
  EXPECT_EQ(exported.written, 2u);
  const QByteArray bytes = m_folder.read(QStringLiteral("out.adi"));
  const std::vector<AdifRecord> records =
      parseAdi(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].get("CALL"), "DL1ABC");
  EXPECT_EQ(records[0].get("MODE"), "FT8");
  EXPECT_EQ(records[0].get("GRIDSQUARE"), "JO62");
  EXPECT_EQ(records[0].get("DXCC"), "230");
  EXPECT_EQ(records[0].get("CQZ"), "14");
  EXPECT_EQ(records[0].get("CONT"), "EU");
  EXPECT_EQ(records[1].get("CALL"), "R9ABC");
  EXPECT_EQ(records[1].get("MODE"), "CW");  // from the three-digit report
  EXPECT_EQ(records[1].get("DXCC"), "15");
  EXPECT_EQ(records[1].get("CONT"), "AS");
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreFields, ::testing::ValuesIn(test::journalStores()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace jurnal
