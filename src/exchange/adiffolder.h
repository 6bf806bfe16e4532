// The folder the ADIF file choosers open in: the one last used, kept in the settings file
// (section "ADIF", key "Folder"); the working directory until one was used.
#pragma once

#include <QString>

class QWidget;

namespace jurnal {

QString adifFolder();
void rememberAdifFolder(const QString& filePath);
// The name filters of the choosers: ADI first, then ADX.
QStringList adifNameFilters();

}  // namespace jurnal
