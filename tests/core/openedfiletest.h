// Shared fixture of the tests of one keyed file of the log (JurnalFile, BonusFile): the file
// created and opened for writing in a private folder.
#pragma once

#include <gtest/gtest.h>

#include "core/files/filedriver.h"
#include "storagetestsupport.h"

namespace jurnal::testing {

template <class F>
class OpenedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_file.create()) << m_file.lastError().text();
    ASSERT_EQ(m_file.open(OpenMode::ReadWrite), OpenOutcome::Ok) << m_file.lastError().text();
  }

  TempFolder m_folder;
  F m_file{m_folder.path()};
};

}  // namespace jurnal::testing
