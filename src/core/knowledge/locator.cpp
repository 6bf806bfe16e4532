// Maidenhead locators: validation, the centre of a cell, and the great circle between points.
#include "core/knowledge/locator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/text/asciitext.h"

namespace jurnal {
namespace {

bool letterIn(char c, char last) {
  c = upperAscii(c);
  return c >= 'A' && c <= last;
}

bool digit(char c) {
  return c >= '0' && c <= '9';
}

double radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

double degrees(double radians) {
  return radians * 180.0 / std::numbers::pi;
}

}  // namespace

bool isLocator(std::string_view t) {
  if (t.size() != 4 && t.size() != 6 && t.size() != 8) return false;
  if (!letterIn(t[0], 'R') || !letterIn(t[1], 'R') || !digit(t[2]) || !digit(t[3])) return false;
  if (t.size() >= 6 && (!letterIn(t[4], 'X') || !letterIn(t[5], 'X'))) return false;
  if (t.size() == 8 && (!digit(t[6]) || !digit(t[7]))) return false;
  return true;
}

std::optional<GeoPoint> locatorCentre(std::string_view t) {
  if (!isLocator(t)) return std::nullopt;
  // Cell sizes in degrees of longitude (latitude is half): field 20, square 2, subsquare
  // 1/12, extended square 1/120.
  double lon = -180.0 + (upperAscii(t[0]) - 'A') * 20.0 + (t[2] - '0') * 2.0;
  double lat = -90.0 + (upperAscii(t[1]) - 'A') * 10.0 + (t[3] - '0') * 1.0;
  double cellLon = 2.0;
  double cellLat = 1.0;
  if (t.size() >= 6) {
    cellLon /= 24.0;
    cellLat /= 24.0;
    lon += (upperAscii(t[4]) - 'A') * cellLon;
    lat += (upperAscii(t[5]) - 'A') * cellLat;
  }
  if (t.size() == 8) {
    cellLon /= 10.0;
    cellLat /= 10.0;
    lon += (t[6] - '0') * cellLon;
    lat += (t[7] - '0') * cellLat;
  }
  return GeoPoint{lat + cellLat / 2.0, lon + cellLon / 2.0};
}

GeoPath greatCircle(GeoPoint from, GeoPoint to) {
  const double lat1 = radians(from.latitude);
  const double lat2 = radians(to.latitude);
  const double dLat = lat2 - lat1;
  const double dLon = radians(to.longitude - from.longitude);
  // Haversine: sound for short paths as for antipodes.
  const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
  const double c = 2 * std::atan2(std::sqrt(a), std::sqrt(std::max(0.0, 1 - a)));
  const double y = std::sin(dLon) * std::cos(lat2);
  const double x =
      std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
  double bearing = degrees(std::atan2(y, x));
  if (bearing < 0) bearing += 360.0;
  if (bearing >= 360.0) bearing -= 360.0;
  return GeoPath{kEarthRadiusKm * c, bearing};
}

}  // namespace jurnal
