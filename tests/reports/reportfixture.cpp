// Scratch log helpers for the report tests.
#include "reports/reportfixture.h"

#include <gtest/gtest.h>

#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"

namespace jurnal::test {

void addContacts(const std::vector<Contact>& contacts) {
  ThreadFiles files;
  ASSERT_TRUE(FileManager::jurnal().open(files));
  JurnalStore* store = files.jurnalStore();
  ASSERT_NE(store, nullptr);
  // One transaction on the data folder's log; the server's takes each contact as it comes.
  JurnalFile* file = files.jurnalFile();
  if (file) {
    ASSERT_TRUE(file->begin().ok());
  }
  for (Contact c : contacts) {
    // Contacts that give no reports get the form's default ones.
    if (c.rss.empty()) c.rss = "59";
    if (c.rsr.empty()) c.rsr = "59";
    ASSERT_TRUE(store->insert(makeContact(c)).ok());
  }
  if (file) {
    ASSERT_TRUE(file->commit().ok());
  }
  FileManager::jurnal().close(files);
}

QStringList pageTexts(const ReportPage& page) {
  QStringList texts;
  for (const ReportDrawOp& op : page.ops()) {
    if (!op.text.isEmpty()) texts << op.text;
  }
  return texts;
}

QStringList bodyTexts(const std::vector<ReportPage>& pages, const ReportLayout& layout) {
  QStringList texts;
  for (const ReportPage& page : pages) {
    for (const ReportDrawOp& op : page.ops()) {
      if (!op.text.isEmpty() && layout.body.contains(op.rect.topLeft())) texts << op.text;
    }
  }
  return texts;
}

}  // namespace jurnal::test
