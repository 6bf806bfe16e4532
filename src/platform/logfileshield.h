// Keeping the rest of Qt away from the log's files.
//
// POSIX record locks belong to the process, not to a descriptor: when anything in this process
// opens JURNAL.db, BONUS.db or their shared-memory index and closes that descriptor again, every
// lock SQLite holds on the file is gone. The next sqlite3 tool or other program that opens and
// closes the log then takes it for unused, folds the write-ahead log in and removes it and the
// index, while this process's connections go on reading the removed index ("disk I/O error", a
// list that empties). Qt opens files to guess their type for icons and type names in file
// choosers and in the print dialog's file-name completion; these helpers keep it from doing so.
#pragma once

#include <QFileDialog>
#include <QString>

class QWidget;

namespace jurnal {

// Makes the log's files known by name to Qt's type detection, so that it never reads them to
// guess: a private type description, found through XDG_DATA_DIRS. Call first thing in main,
// before any other thread exists; main also keeps Qt from loading a desktop's own file chooser,
// which would not read this description.
void installLogFileTypes();

// A chooser for one file in `folder`, not yet shown; every file chooser of the program is made
// here. Its icons and type names come from the name alone.
QFileDialog* newFileChooser(QWidget* parent, const QString& title, const QString& folder,
                            QFileDialog::AcceptMode mode);

}  // namespace jurnal
