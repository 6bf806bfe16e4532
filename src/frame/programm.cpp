// About window, 116 × 140 dialog units (the designed 120 and the country file's lines), not
// resizable, closed by its close box only.
#include "frame/programm.h"

#include <filesystem>
#include <memory>
#include <string>

#include <QDate>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include "core/knowledge/countrybook.h"
#include "core/messages.h"
#include "frame/pictures.h"
#include "platform/dialogunits.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"
#include "version.h"

namespace jurnal {
namespace {
// The program's short name stands where an author's callsign would: the program is the work of
// its project, no person is named. The project has no e-mail address of its own, so that line
// stays empty rather than show one that reaches nobody.
constexpr const char* kShortName = "Журнал";
constexpr const char* kWeb = JURNAL_HOMEPAGE;
constexpr const char* kMail = "";

// The country file in use, its version entry and its folder on the next line ("Файл стран
// cty.csv, VER20251201" / "/usr/share/hamradio-files"); it is read at start in the background,
// and the window does not wait for it.
std::string countryFileText() {
  if (!countryBookReady()) return messageText(MessageCode::CountryDataLoading).text;
  const std::shared_ptr<const CountryBook> book = sharedCountryBook();
  if (book->empty()) return messageText(MessageCode::NoCountryDataShort).text;
  const std::filesystem::path path(book->path());
  std::string text = "Файл стран " + path.filename().string();
  if (!book->version().empty()) text += ", " + book->version();
  return text + "\n" + path.parent_path().string();
}

std::string countryFilePath() {
  return countryBookReady() ? sharedCountryBook()->path() : std::string();
}
}  // namespace

Programm::Programm(ContextPtr context) : Procedure(name::programm, std::move(context)) {
  setPlacement(Placement::TopLevel);
  setResizable(false);
}

QWidget* Programm::createWindow() {
  // The version, its date and the project's address are the build's; the rest is fixed.
  const std::string version = "Версия " JURNAL_VERSION;
  const QDate released = QDate::fromString(QString::fromLatin1(JURNAL_RELEASE_DATE), Qt::ISODate);
  const std::string date = "от " + released.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
  const std::string countries = countryFileText();
  const WindowDesc about = {"О программе", {}, {116, 140}, false};
  const ControlDesc controls[] = {
      {ControlKind::Prompt, "STRING1", "Журнал оператора", {28, 1, 71, 12}},
      {ControlKind::Prompt, "STRING2", version.c_str(), {41, 13, 39, 12}},
      {ControlKind::Prompt, "STRING6", date.c_str(), {39, 25, 39, 11}, 0, {"Arial CYR", 9, true}},
      {ControlKind::Field, "STRING3", kShortName, {38, 38, -1, -1}, 0, {"Arial", 16, true}},
      {ControlKind::Prompt, "IMAGE1", "", {26, 54, 64, 40}},
      {ControlKind::Prompt, "STRING5", kWeb, {30, 97, -1, -1}, 0, {"Arial", 8, true}},
      {ControlKind::Prompt, "STRING4", kMail, {35, 106, -1, -1}, 0, {"Arial", 0, true}},
      // Below the designed window, which grows by it: the country file in use.
      {ControlKind::Prompt, "COUNTRYFILE", countries.c_str(), {2, 118, 112, 20}, 0, {"Arial", 7}},
  };
  const WindowLayout layout(about, controls);
  auto* image = layout.get<QLabel>("IMAGE1");
  image->setScaledContents(true);
  image->setPixmap(QPixmap::fromImage(transceiverPicture()));
  auto* file = layout.get<QLabel>("COUNTRYFILE");
  file->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  file->setToolTip(QString::fromStdString(countryFilePath()));
  return layout.window();
}

}  // namespace jurnal
