// The file chooser of the exchange procedures that ask a file first.
#include "exchange/filechoiceprocedure.h"

#include "exchange/adiffolder.h"
#include "platform/logfileshield.h"

namespace jurnal {

FileChoiceProcedure::~FileChoiceProcedure() {
  delete m_chooser;
}

QFileDialog* FileChoiceProcedure::makeChooser(const QString& objectName, const QString& title,
                                              QFileDialog::AcceptMode accept,
                                              QFileDialog::FileMode mode,
                                              const QStringList& filters) {
  m_chooser = newFileChooser(nullptr, title, adifFolder(), accept);
  m_chooser->setObjectName(objectName);
  m_chooser->setFileMode(mode);
  m_chooser->setNameFilters(filters);
  connect(m_chooser, &QFileDialog::fileSelected, this, &FileChoiceProcedure::fileChosen);
  connect(m_chooser, &QFileDialog::rejected, this, [this] {
    if (isRunning()) finish(Response::Cancelled);
  });
  return m_chooser;
}

void FileChoiceProcedure::showChooser() {
  m_chooser->setWindowModality(Qt::ApplicationModal);
  m_chooser->open();
}

void FileChoiceProcedure::askFileToRead(const QString& objectName, const QString& title,
                                        const QStringList& filters) {
  hideProgress();
  makeChooser(objectName, title, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, filters);
  showChooser();
}

}  // namespace jurnal
