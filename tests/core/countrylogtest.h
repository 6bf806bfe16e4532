// Shared fixture of the storage tests that resolve contacts' places: a new log in a private
// temporary folder, open for writing, with the packaged country file loaded.
#pragma once

#include <gtest/gtest.h>

#include "core/files/jurnalfile.h"
#include "core/knowledge/countrybook.h"
#include "storagetestsupport.h"

namespace jurnal::testing {

class CountryLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(sharedCountryBook()->empty()) << "the packaged country file is needed";
    ASSERT_TRUE(m_file.create()) << m_file.lastError().text();
    ASSERT_EQ(m_file.open(OpenMode::ReadWrite), OpenOutcome::Ok) << m_file.lastError().text();
  }

  TempFolder m_folder;
  JurnalFile m_file{m_folder.path()};
};

}  // namespace jurnal::testing
