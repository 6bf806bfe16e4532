// Maidenhead locators and great-circle distance and bearing.
#include <gtest/gtest.h>

#include "core/knowledge/locator.h"

using namespace jurnal;

TEST(Locator, ValidLocatorsAndTheRest) {
  for (const char* good : {"KO85", "ko85ts", "KO85TS12", "AA00", "RR99xx99", "JJ00aa"})
    EXPECT_TRUE(isLocator(good)) << good;
  for (const char* bad : {"", "K", "KO8", "KO85T", "KO85TS1", "SO85", "KS85", "K085", "KOA5",
                          "KO85YA", "KO85TY", "KO85TSA1", "KO85TS1A", "KO85TS12AB", "KO 85"})
    EXPECT_FALSE(isLocator(bad)) << bad;
}

TEST(Locator, CentreOfTheCell) {
  const struct {
    const char* locator;
    double lat, lon;
  } cases[] = {
      {"JJ00", 0.5, 1.0},                    // the square east of the prime meridian
      {"AA00", -89.5, -179.0},               // the south-west corner of the grid
      {"RR99", 89.5, 179.0},                 // the north-east corner
      {"KO85ts", 55.75 + 1.0 / 48, 37.625},  // Moscow: the subsquare's centre
  };
  for (const auto& c : cases) {
    const auto p = locatorCentre(c.locator);
    ASSERT_TRUE(p) << c.locator;
    EXPECT_NEAR(p->latitude, c.lat, 1e-9) << c.locator;
    EXPECT_NEAR(p->longitude, c.lon, 1e-9) << c.locator;
  }
  // An extended square is a tenth of its subsquare: KO85ts00 starts where KO85ts starts.
  const auto sub = locatorCentre("KO85ts");
  const auto ext = locatorCentre("KO85ts00");
  ASSERT_TRUE(sub && ext);
  EXPECT_NEAR(ext->latitude, sub->latitude - 1.0 / 48 + 1.0 / 480, 1e-9);
  EXPECT_NEAR(ext->longitude, sub->longitude - 1.0 / 24 + 1.0 / 240, 1e-9);
  EXPECT_FALSE(locatorCentre("KO85T"));
}

TEST(Locator, GreatCircleDistanceAndBearing) {
  const struct {
    GeoPoint from, to;
    double km, bearing;
  } cases[] = {
      {{0, 0}, {0, 90}, 10007.5, 90},                 // a quarter of the equator, due east
      {{0, 0}, {45, 0}, 5003.8, 0},                   // due north
      {{10, 20}, {10, 20}, 0, 0},                     // the same point
      {{0, 0}, {0, -90}, 10007.5, 270},               // due west
      {{51.5, -0.13}, {40.71, -74.01}, 5570, 288.3},  // London to New York
  };
  for (const auto& c : cases) {
    const GeoPath p = greatCircle(c.from, c.to);
    EXPECT_NEAR(p.kilometres, c.km, 5) << c.to.latitude << " " << c.to.longitude;
    EXPECT_NEAR(p.bearing, c.bearing, 0.5) << c.to.latitude << " " << c.to.longitude;
    EXPECT_GE(p.bearing, 0);
    EXPECT_LT(p.bearing, 360);
  }
  // Antipodes: half the circumference, whatever the bearing.
  EXPECT_NEAR(greatCircle({10, 20}, {-10, -160}).kilometres, 20015.1, 1);
}
