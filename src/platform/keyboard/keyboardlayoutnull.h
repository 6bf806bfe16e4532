// The keyboard-layout backend of a display without a keyboard (offscreen): it knows no
// identifier and its step does nothing.
#pragma once

#include "platform/keyboard/keyboardlayout.h"

namespace jurnal {

class KeyboardLayoutNull final : public KeyboardLayout {
 public:
  std::string activeName() override { return {}; }
  void activateNext() override {}
};

}  // namespace jurnal
