// The one seed waiting for the contact form, on the window thread.
#include "platform/newcontactseed.h"

namespace jurnal {
namespace {

std::optional<NewContactSeed>& pending() {
  static std::optional<NewContactSeed> seed;
  return seed;
}

}  // namespace

void NewContactSeed::offer(NewContactSeed seed) {
  pending() = std::move(seed);
}

std::optional<NewContactSeed> NewContactSeed::take() {
  std::optional<NewContactSeed> seed = std::move(pending());
  pending().reset();
  return seed;
}

void NewContactSeed::withdraw() {
  pending().reset();
}

}  // namespace jurnal
