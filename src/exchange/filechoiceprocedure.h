// An exchange procedure that asks a file first: its file chooser (a log file never offered),
// modal, kept by the procedure; the file chosen goes to fileChosen(), Cancel ends the procedure.
#pragma once

#include <QFileDialog>
#include <QPointer>

#include "exchange/exchangeprocedure.h"

namespace jurnal {

class FileChoiceProcedure : public ExchangeProcedure {
  Q_OBJECT

 public:
  ~FileChoiceProcedure() override;

  QFileDialog* fileDialog() const { return m_chooser; }

 protected:
  using ExchangeProcedure::ExchangeProcedure;

  // Makes the chooser named `objectName` with its title, modes and name filters, for further
  // settings before showChooser().
  QFileDialog* makeChooser(const QString& objectName, const QString& title,
                           QFileDialog::AcceptMode accept, QFileDialog::FileMode mode,
                           const QStringList& filters);
  // Shows the chooser made, modal to the application.
  void showChooser();
  // Hides the waiting progress window and asks for an existing file to read: the chooser
  // `objectName` with its title and name filters, shown at once.
  void askFileToRead(const QString& objectName, const QString& title, const QStringList& filters);
  virtual void fileChosen(const QString& path) = 0;

 private:
  QPointer<QFileDialog> m_chooser;
};

}  // namespace jurnal
