// Shared fixture of the tests of windows that read the log: a scratch folder and a writer on a
// logical thread of its own (another window, as far as the window under test can tell) that
// adds contacts built from UTF-8 texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/files/filemanager.h"
#include "core/files/threadfiles.h"
#include "platform/context.h"
#include "support/testcontact.h"
#include "support/testsupport.h"

namespace jurnal::test {

class LogWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = std::make_unique<ScratchFolder>();
    m_writer = std::make_shared<Context>();
    ASSERT_TRUE(FileManager::jurnal().open(m_writer->files()));
  }
  void TearDown() override {
    FileManager::jurnal().close(m_writer->files());
    m_writer.reset();
    m_folder.reset();
  }

  // The writer adds `c`; its id.
  std::int64_t add(const Contact& c) {
    m_writer->files().jurnal = makeContact(c);
    std::int64_t id = 0;
    EXPECT_TRUE(FileManager::jurnal().insert(m_writer->files(), &id).ok());
    return id;
  }

  std::unique_ptr<ScratchFolder> m_folder;
  ContextPtr m_writer;
};

}  // namespace jurnal::test
