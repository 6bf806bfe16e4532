// The ADIF band table, lower and upper edge inclusive, MHz.
#include "core/adif/adifbands.h"

#include <iterator>

#include "core/adif/adifrecord.h"

namespace jurnal {
namespace {

struct Band {
  const char* name;
  double low, high;
};

constexpr Band kBands[] = {
    {"2190m", 0.1357, 0.1378},   {"630m", 0.472, 0.479},      {"560m", 0.501, 0.504},
    {"160m", 1.8, 2.0},          {"80m", 3.5, 4.0},           {"60m", 5.06, 5.45},
    {"40m", 7.0, 7.3},           {"30m", 10.1, 10.15},        {"20m", 14.0, 14.35},
    {"17m", 18.068, 18.168},     {"15m", 21.0, 21.45},        {"12m", 24.89, 24.99},
    {"10m", 28.0, 29.7},         {"8m", 40.0, 45.0},          {"6m", 50.0, 54.0},
    {"5m", 54.000001, 69.9},     {"4m", 70.0, 71.0},          {"2m", 144.0, 148.0},
    {"1.25m", 222.0, 225.0},     {"70cm", 420.0, 450.0},      {"33cm", 902.0, 928.0},
    {"23cm", 1240.0, 1300.0},    {"13cm", 2300.0, 2450.0},    {"9cm", 3300.0, 3500.0},
    {"6cm", 5650.0, 5925.0},     {"3cm", 10000.0, 10500.0},   {"1.25cm", 24000.0, 24250.0},
    {"6mm", 47000.0, 47200.0},   {"4mm", 75500.0, 81000.0},   {"2.5mm", 119980.0, 123000.0},
    {"2mm", 134000.0, 149000.0}, {"1mm", 241000.0, 250000.0}, {"submm", 300000.0, 7500000.0},
};

}  // namespace

std::string_view adifBandNameOf(double mhz) {
  // The edges are compared with a margin of a millihertz: a stored double of 14.35 may lie a
  // hair above the decimal value.
  constexpr double kMargin = 1e-9;
  for (const Band& b : kBands)
    if (mhz >= b.low - kMargin && mhz <= b.high + kMargin) return b.name;
  return {};
}

bool isAdifBandName(std::string_view name) {
  for (const Band& b : kBands)
    if (sameAdifName(b.name, name)) return true;
  return false;
}

int adifBandCount() {
  return static_cast<int>(std::size(kBands));
}

std::string_view adifBandNameAt(int index) {
  return index >= 0 && index < adifBandCount() ? kBands[index].name : std::string_view();
}

int adifBandIndexOf(std::string_view name) {
  for (int i = 0; i < adifBandCount(); ++i)
    if (sameAdifName(kBands[i].name, name)) return i;
  return -1;
}

}  // namespace jurnal
