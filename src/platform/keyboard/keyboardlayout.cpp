// Choice of the keyboard-layout backend.
#include "platform/keyboard/keyboardlayout.h"

#include <memory>

#include <QGuiApplication>

#include "platform/keyboard/keyboardlayoutmapping.h"
#include "platform/keyboard/keyboardlayoutnull.h"
#include "platform/keyboard/keyboardlayoutx11.h"

namespace jurnal {
namespace {
KeyboardLayout* g_override = nullptr;
}  // namespace

KeyboardLayout& KeyboardLayout::current() {
  if (g_override) return *g_override;
  // Opened once, on first use, and kept for the run.
  static std::unique_ptr<KeyboardLayout> backend = []() -> std::unique_ptr<KeyboardLayout> {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
      // Under XWayland a locked group changes only XWayland's copy of the layout, which the
      // compositor overwrites: map there too.
      if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        if (auto x11 = KeyboardLayoutX11::open()) return x11;
      return std::make_unique<KeyboardLayoutMapping>();  // X11 without the keyboard extension
    }
    if (platform.startsWith(QLatin1String("wayland")))
      return std::make_unique<KeyboardLayoutMapping>();
    return std::make_unique<KeyboardLayoutNull>();
  }();
  return *backend;
}

void KeyboardLayout::setCurrent(KeyboardLayout* backend) {
  g_override = backend;
}

std::string KeyboardLayout::identifierOfLayoutCode(const std::string& code) {
  if (code == "us") return kLayoutEnglish;
  if (code == "ru") return kLayoutRussian;
  return {};
}

}  // namespace jurnal
