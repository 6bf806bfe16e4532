// In-memory keyboard layouts for tests.
#include "platform/keyboard/keyboardlayoutfake.h"

namespace jurnal {

KeyboardLayoutFake::KeyboardLayoutFake(std::vector<std::string> installed)
    : m_installed(std::move(installed)) {}

std::string KeyboardLayoutFake::activeName() {
  // An empty list leaves index 0 out of range, so the result is the empty identifier.
  return m_active < m_installed.size() ? m_installed[m_active] : std::string();
}

void KeyboardLayoutFake::activateNext() {
  ++m_steps;
  // The step is counted even with no layouts. With two layouts, index 1 wraps to 0.
  if (!m_installed.empty()) m_active = (m_active + 1) % m_installed.size();
}

void KeyboardLayoutFake::setActive(std::size_t index) {
  // An index out of range is ignored.
  if (index < m_installed.size()) m_active = index;
}

}  // namespace jurnal
