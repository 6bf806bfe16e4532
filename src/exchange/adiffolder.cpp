// The ADIF choosers' folder in the settings file.
#include "exchange/adiffolder.h"

#include <QDir>
#include <QFileInfo>

#include "core/settings/profile.h"
#include "platform/inisections.h"

namespace jurnal {

QString adifFolder() {
  const std::string folder = getProfileString(iniFilePath().toStdString(), "ADIF", "Folder");
  const QString path = QString::fromStdString(folder);
  // Falls back to the working directory when the key is empty or its folder no longer exists.
  return !path.isEmpty() && QDir(path).exists() ? path : QDir::currentPath();
}

void rememberAdifFolder(const QString& filePath) {
  // Keeps the chosen file's folder, not the file, for the next chooser.
  const QString folder = QFileInfo(filePath).absolutePath();
  writeProfileString(iniFilePath().toStdString(), "ADIF", "Folder", folder.toStdString());
}

QStringList adifNameFilters() {
  return {QStringLiteral("ADIF (*.adi *.adif)"), QStringLiteral("ADIF XML (*.adx)")};
}

}  // namespace jurnal
