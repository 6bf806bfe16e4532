// The phonetic alphabet window, 147 × 288 dialog units at 18, 5, not resizable.
#include "entry/phonetics.h"

#include <QLabel>
#include <QWidget>

#include "core/settings/globals.h"
#include "core/settings/profile.h"
#include "platform/dialogunits.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"

namespace jurnal {
namespace {
// The title, the heading, then each letter: the letter, its English, German and French words,
// lined up with blanks for the window's proportional font. The letter O is written with the
// digit zero. The last two lines are larger.
const WindowDesc kWindow = {"PHONETICS", {}, {147, 288}, false};
constexpr LayoutFontDesc kHeadFont = {"Arial", 10, true};
const ControlDesc kControls[] = {
    {ControlKind::Prompt, "STRING1", "LIST OF PHONETICS", {39, 1, -1, -1}},
    {ControlKind::Prompt, "STRING2", "    ENGLISH     GERMAN        FRENCH", {11, 13, -1, -1}},
    {ControlKind::Prompt,
     "STRING3",
     "A    Alpha          Anton              Alfa",
     {9, 22, -1, -1}},
    {ControlKind::Prompt,
     "STRING4",
     "B   Bravo          Berta               Bravo",
     {9, 32, -1, -1}},
    {ControlKind::Prompt,
     "STRING5",
     "C   Charlie        C5sar              Charlie",
     {9, 42, -1, -1}},
    {ControlKind::Prompt,
     "STRING6",
     "D   Delta           Dora                Delta",
     {9, 52, -1, -1}},
    {ControlKind::Prompt,
     "STRING7",
     "E   Echo            Emil                Echo",
     {9, 62, -1, -1}},
    {ControlKind::Prompt,
     "STRING8",
     "F   Foxtrot         Friedrich         Foxtrot",
     {9, 72, -1, -1}},
    {ControlKind::Prompt,
     "STRING9",
     "G   Golf             Gustav            Golf",
     {9, 82, -1, -1}},
    {ControlKind::Prompt,
     "STRING10",
     "H   Hotel           Heinrich          Hotel",
     {9, 92, -1, -1}},
    {ControlKind::Prompt,
     "STRING11",
     "I     Item            Ida                  India",
     {9, 102, -1, -1}},
    {ControlKind::Prompt,
     "STRING12",
     "J   Juliet           Julius              Juliett",
     {9, 112, -1, -1}},
    {ControlKind::Prompt,
     "STRING13",
     "K   Kilo             Konrad            Kilo",
     {9, 122, -1, -1}},
    {ControlKind::Prompt,
     "STRING14",
     "L    Lima           Ludwig            Lima",
     {9, 132, -1, -1}},
    {ControlKind::Prompt,
     "STRING15",
     "M   Mike           Martha            Mike",
     {9, 142, -1, -1}},
    {ControlKind::Prompt, "STRING16", "N   November  Nordpol           November", {9, 152, -1, -1}},
    {ControlKind::Prompt,
     "STRING17",
     "0   Oscar          Otto                 Oscar",
     {9, 162, -1, -1}},
    {ControlKind::Prompt,
     "STRING18",
     "P   Papa           Paula               Papa",
     {9, 172, -1, -1}},
    {ControlKind::Prompt,
     "STRING19",
     "Q   Quebec       Quelle             Quebec",
     {9, 182, -1, -1}},
    {ControlKind::Prompt, "STRING20", "R   Romeo        Richard           Romeo", {9, 192, -1, -1}},
    {ControlKind::Prompt,
     "STRING21",
     "S   Sierra          Siegfried         Sierra",
     {9, 202, -1, -1}},
    {ControlKind::Prompt,
     "STRING22",
     "T   Tango          Theodor          Tango",
     {9, 212, -1, -1}},
    {ControlKind::Prompt,
     "STRING23",
     "U   Uniform       Ulrich              Uniform",
     {9, 222, -1, -1}},
    {ControlKind::Prompt,
     "STRING24",
     "V    Victor          Viktor               Victor",
     {9, 232, -1, -1}},
    {ControlKind::Prompt, "STRING25", "W   Whisky       Wilhelm         Whiskey", {9, 242, -1, -1}},
    {ControlKind::Prompt,
     "STRING26",
     "X   X-ray            Xanthippe       X-ray",
     {9, 252, -1, -1}},
    {ControlKind::Prompt,
     "STRING27",
     "Y   Yankee        Ypsilon            Yankee",
     {9, 262, -1, -1},
     0,
     kHeadFont},
    {ControlKind::Prompt,
     "STRING28",
     "Z    Zulu            Zeppelin           Zulu",
     {9, 272, -1, -1},
     0,
     kHeadFont},
};
}  // namespace

Phonetics::Phonetics(ContextPtr context) : Procedure(name::phonetics, std::move(context)) {
  setPlacement(Placement::MdiChild);
  setResizable(false);
  // It opens to view: nothing can be saved and it always ends cancelled.
  globals().request = Request::View;
}

QWidget* Phonetics::createWindow() {
  const WindowLayout layout(kWindow, kControls);
  for (QLabel* line : layout.window()->findChildren<QLabel*>()) line->setTextFormat(Qt::PlainText);
  return layout.window();
}

void Phonetics::windowOpened() {
  // Its designed place near the frame's top left, unless a saved position was restored.
  QWidget* frame = frameWindow();
  if (!frame || !window()) return;
  const std::string saved =
      getProfileString(iniFilePath().toStdString(), name().toStdString(), "XPos");
  if (!saved.empty()) return;
  const DialogUnits units(window()->font());
  frame->move(units.x(18), units.y(5));
}

}  // namespace jurnal
