// Window sections of the settings file: each window keeps its position, size and maximised
// state under a section named after its procedure. Keys in the order Maximize, XPos, YPos,
// Height, Width; positions and sizes in dialog units of the window's font.
#pragma once

#include <QString>

class QWidget;

namespace jurnal {

// The settings file, "./config.ini" unless a test points elsewhere.
QString iniFilePath();
void setIniFilePath(const QString& path);

// Restores a window from its section: nothing when "Maximize" is neither "Yes" nor "No";
// otherwise the position (and, for a resizable window, the size) when "XPos" is present, then
// the maximised or normal state. Call it before a top-level window is first shown: the saved
// position is the window frame's, and a window manager places the frame there only for a
// window not yet mapped; once mapped, a move before the manager reports its frame would
// place the client there and the frame one title bar higher at every start. True when a saved
// size was applied.
bool fetchWindow(const QString& section, QWidget* window, bool resizable);

// Saves a window into its section; nothing at all when the window is minimised.
void updateWindow(const QString& section, QWidget* window, bool resizable);

}  // namespace jurnal
