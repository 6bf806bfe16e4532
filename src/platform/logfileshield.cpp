#include "platform/logfileshield.h"

#include <QAbstractFileIconProvider>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace jurnal {

namespace {

// Icons and type names from the file's name: never a read of its contents.
class NameOnlyIcons : public QAbstractFileIconProvider {
 public:
  QIcon icon(IconType type) const override { return QAbstractFileIconProvider::icon(type); }
  QIcon icon(const QFileInfo& info) const override {
    if (info.isRoot()) return icon(Drive);
    return icon(info.isDir() ? Folder : File);
  }
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QStringLiteral("Папка");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("Файл")
                            : QStringLiteral("Файл %1").arg(suffix.toUpper());
  }
};

NameOnlyIcons& nameOnlyIcons() {
  static NameOnlyIcons provider;
  return provider;
}

// Type description of the log's files; every name a log folder holds while the log is open.
constexpr char kLogFileTypes[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-jurnal-log">
    <comment>Журнал оператора: файл журнала</comment>
    <glob pattern="JURNAL.db" case-sensitive="true"/>
    <glob pattern="BONUS.db" case-sensitive="true"/>
    <glob pattern="*.db-wal"/>
    <glob pattern="*.db-shm"/>
    <glob pattern="*.db-journal"/>
  </mime-type>
</mime-info>
)";

// A folder of this user's own for the description: the session's runtime folder, else the cache.
QString typesRoot() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime)).isWritable())
    return QString::fromLocal8Bit(runtime) + QStringLiteral("/jurnal-types");
  QByteArray cache = qgetenv("XDG_CACHE_HOME");
  if (cache.isEmpty()) cache = qgetenv("HOME") + "/.cache";
  return QString::fromLocal8Bit(cache) + QStringLiteral("/jurnal/types");
}

}  // namespace

void installLogFileTypes() {
  const QString root = typesRoot();
  const QString packages = root + QStringLiteral("/mime/packages");
  const QString path = packages + QStringLiteral("/jurnal-log.xml");
  const QByteArray text(kLogFileTypes);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.readAll() != text) {
    file.close();
    if (!QDir().mkpath(packages)) return;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size())
      return;
  }
  // Searched first; the system's own folders keep their default when the variable is unset.
  QByteArray dirs = qgetenv("XDG_DATA_DIRS");
  if (dirs.isEmpty()) dirs = "/usr/local/share:/usr/share";
  const QByteArray mine = QFile::encodeName(root);
  if (!dirs.split(':').contains(mine)) qputenv("XDG_DATA_DIRS", mine + ':' + dirs);
}

QFileDialog* newFileChooser(QWidget* parent, const QString& title, const QString& folder,
                            QFileDialog::AcceptMode mode) {
  auto* chooser = new QFileDialog(parent, title, folder);
  // The desktop's own chooser would bring its own type detection into this process.
  chooser->setOption(QFileDialog::DontUseNativeDialog);
  chooser->setIconProvider(&nameOnlyIcons());
  chooser->setAcceptMode(mode);
  return chooser;
}

}  // namespace jurnal
