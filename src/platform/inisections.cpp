// Reading and writing window sections entry by entry through the profile functions.
#include "platform/inisections.h"

#include <QWidget>

#include "core/settings/profile.h"
#include "platform/dialogunits.h"

namespace jurnal {
namespace {

// A path relative to the working directory. setIniFilePath() changes it for every later read and
// write.
QString g_iniPath = QStringLiteral("./config.ini");

std::string fetch(const QString& section, const char* key) {
  return getProfileString(g_iniPath.toStdString(), section.toStdString(), key);
}

void update(const QString& section, const char* key, const QString& value) {
  writeProfileString(g_iniPath.toStdString(), section.toStdString(), key, value.toStdString());
}

// An empty value counts as absent. The text is trimmed, and anything that does not parse as an
// integer (for example "12a") returns false and leaves *out unchanged.
bool readInt(const QString& section, const char* key, int* out) {
  const std::string text = fetch(section, key);
  if (text.empty()) return false;
  bool ok = false;
  const int value = QString::fromStdString(text).trimmed().toInt(&ok);
  if (ok) *out = value;
  return ok;
}

}  // namespace

QString iniFilePath() {
  return g_iniPath;
}
void setIniFilePath(const QString& path) {
  g_iniPath = path;
}

bool fetchWindow(const QString& section, QWidget* window, bool resizable) {
  const std::string maximize = fetch(section, "Maximize");
  // Maximize marks a saved section: any other value, including a missing key, means nothing is
  // changed.
  if (maximize != "Yes" && maximize != "No") return false;
  bool sized = false;
  const DialogUnits units(window->font());
  int x = 0, y = 0;
  // The size is read only when a position is present; a size without a position is ignored.
  if (readInt(section, "XPos", &x) && readInt(section, "YPos", &y)) {
    window->move(units.x(x), units.y(y));
    int width = 0, height = 0;
    if (resizable && readInt(section, "Width", &width) && readInt(section, "Height", &height)) {
      window->resize(units.x(width), units.y(height));
      sized = true;
    }
  }
  // The state is set after moving, so a maximised window keeps the saved normal geometry
  // underneath.
  if (maximize == "Yes")
    window->showMaximized();
  else if (window->isMaximized())
    window->showNormal();
  // A maximised window also counts as sized, even without a saved width and height.
  return sized || maximize == "Yes";
}

void updateWindow(const QString& section, QWidget* window, bool resizable) {
  // A minimised window writes nothing, so its previous section stays as it was.
  if (window->isMinimized()) return;
  const bool maximized = window->isMaximized();
  update(section, "Maximize", maximized ? QStringLiteral("Yes") : QStringLiteral("No"));
  // Only Maximize is written, so the stored position and size of the normal window remain for the
  // next start.
  if (maximized) return;
  const DialogUnits units(window->font());
  // For example, 180 pixels at a character width of 6.0 give 120 units.
  update(section, "XPos", QString::number(units.toDluX(window->x())));
  update(section, "YPos", QString::number(units.toDluY(window->y())));
  if (resizable) {
    update(section, "Height", QString::number(units.toDluY(window->height())));
    update(section, "Width", QString::number(units.toDluX(window->width())));
  }
}

}  // namespace jurnal
