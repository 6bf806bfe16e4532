// Maidenhead locators and the great circle between two points on the Earth.
// A locator is 4, 6 or 8 characters: field (two letters A–R), square (two digits), subsquare
// (two letters A–X), extended square (two digits); letters in either case. A point stands for
// the centre of its cell. Distances are on a sphere of radius 6371 km; the bearing is the
// initial course from the first point, in degrees clockwise from true north, [0, 360).
#pragma once

#include <optional>
#include <string_view>

namespace jurnal {

struct GeoPoint {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
};

struct GeoPath {
  double kilometres = 0;
  double bearing = 0;
};

inline constexpr double kEarthRadiusKm = 6371.0;

bool isLocator(std::string_view text);
// The centre of the locator's cell; nothing when `text` is not a locator.
std::optional<GeoPoint> locatorCentre(std::string_view text);
GeoPath greatCircle(GeoPoint from, GeoPoint to);

}  // namespace jurnal
