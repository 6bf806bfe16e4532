// The input-language switch.
#include "entry/switchkbd.h"

#include <string>

#include "core/settings/globals.h"
#include "core/text/fixedtext.h"

namespace jurnal {

void switchKbd(std::string_view requested, KeyboardLayout& backend) {
  Globals& g = globals();
  if (isOff(g.swkbd)) {
    g.kbd.set("OFF");
    return;
  }
  const std::string active = backend.activeName();
  g.kbd.set(trimRight(requested) == kLayoutEnglish ? "EN" : "RU");
  if (trimRight(active) != trimRight(requested)) backend.activateNext();
}

void restoreLayout(std::string_view identifier, KeyboardLayout& backend) {
  const std::string wanted(trimRight(identifier));
  if (wanted.empty()) return;
  const std::string first(trimRight(backend.activeName()));
  if (first == wanted) return;
  // The installed list is not known: step until the wanted layout or the first one comes back
  // (a small bound guards a backend whose name never changes).
  for (int step = 0; step < 16; ++step) {
    backend.activateNext();
    const std::string now(trimRight(backend.activeName()));
    if (now == wanted || now == first) return;
  }
}

}  // namespace jurnal
