// The installed callbook lookup.
#include "platform/callbooklookup.h"

namespace jurnal {
namespace {
CallbookLookup* g_installed = nullptr;
}  // namespace

CallbookLookup* CallbookLookup::installed() {
  return g_installed;
}

void CallbookLookup::install(CallbookLookup* lookup) {
  g_installed = lookup;
}

}  // namespace jurnal
