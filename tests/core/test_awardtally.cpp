// The awards' counts over a small log: what counts for which award (no entity, deleted
// entities, no band, prefixes in any case and portable form, the confirmation rule, mode
// groups), the DXCC Challenge, the command-line names, and counts kept up to date contact by
// contact through the change feed agreeing with a fresh count.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "core/adif/adifbands.h"
#include "core/awards/awardcontacts.h"
#include "core/awards/awardrules.h"
#include "core/awards/awardtally.h"
#include "core/files/contactchanges.h"
#include "core/files/jurnalfile.h"
#include "core/knowledge/countrybook.h"
#include "countrylogtest.h"
#include "storagetestsupport.h"

using namespace jurnal;
using namespace jurnal::testing;

namespace {

class AwardTallyTest : public CountryLogTest {
 protected:
  // A contact; `mode` kept beside it as ADIF's MODE, `given` as an imported file's values.
  std::int64_t add(std::string_view call, double mhz, std::string_view mode = {},
                   std::string_view qsl = {}, const ContactPlace* given = nullptr) {
    std::int64_t id = 0;
    EXPECT_TRUE(m_file.insert(
        makeContact({.date = 740000, .band = mhz, .radio = call, .qslRes = qsl}), &id, given));
    if (!mode.empty()) {
      EXPECT_TRUE(m_file.extras().set(id, "MODE", mode));
    }
    return id;
  }
  void setQslBits(std::int64_t id, int bits) {
    SqliteStatement st(m_file.connection(),
                       "UPDATE jurnal_country SET qsl = ?1 WHERE contact = ?2");
    st.bind(1, std::int64_t{bits});
    st.bind(2, id);
    ASSERT_EQ(st.step(), SQLITE_DONE);
  }
  static int itemOfKey(const AwardTally& t, Award a, std::string_view key) {
    for (int i = 0; i < t.itemCount(a); ++i)
      if (t.itemKey(a, i) == key) return i;
    return -1;
  }
  // The mark of item `key` on `band` ("" = the any-band column).
  static AwardMark markOf(const AwardTally& t, Award a, std::string_view key, std::string_view band,
                          ModeFilter f = ModeFilter::All) {
    const AwardMatrix m = t.matrix(a, f);
    const int item = itemOfKey(t, a, key);
    if (item < 0) return AwardMark::None;
    return m.mark(item, band.empty() ? m.anyColumn() : adifBandIndexOf(band));
  }
};

TEST_F(AwardTallyTest, WhatCountsForWhichAward) {
  add("DL1ABC", 14.074, "CW", "#");   // Germany, paper card: confirmed on 20 m
  add("dl1abc/p", 7.01, "SSB");       // the same prefix in lower case and portable
  add("UA3AAA/MM", 21.2, "CW", "#");  // a ship: counts for nothing, its prefix neither
  add("JA1XYZ", 0);                   // no frequency: Japan in the any-band column only
  add("JA1XYZ", 432.1, "FT8");        // 70 cm: a band of its own
  add("UA9AA", 3.5, "CW");            // Asiatic Russia: RSFSR of R-15-R
  add("UA2FAA", 3.5, "CW");           // Kaliningrad: the same republic
  add("UR5AAA", 28.5, "SSB");         // Ukraine
  // An imported record of a deleted entity (the German Democratic Republic), its continent in
  // lower case: no current DXCC, no republic, but its zone and continent count.
  const ContactPlace gdr{.dxcc = 229,
                         .cqZone = 14,
                         .ituZone = 28,
                         .continent = "eu",
                         .wpx = "Y2",
                         .fromFile = ContactPlace::kAll};
  add("Y21AA", 18.1, "CW", {}, &gdr);

  AwardTally t;
  ASSERT_TRUE(t.load(m_file));
  EXPECT_EQ(t.contactsCounted(), 9);
  const struct {
    Award award;
    const char* key;
    const char* band;
    AwardMark mark;
  } cases[] = {
      {Award::Dxcc, "DL", "20m", AwardMark::Confirmed},
      {Award::Dxcc, "DL", "40m", AwardMark::Worked},
      {Award::Dxcc, "DL", "", AwardMark::Confirmed},
      {Award::Dxcc, "DL", "15m", AwardMark::None},
      {Award::Dxcc, "JA", "", AwardMark::Worked},
      {Award::Dxcc, "JA", "70cm", AwardMark::Worked},
      {Award::Dxcc, "UA", "", AwardMark::None},  // European Russia only by the ship
      {Award::Wpx, "DL1", "20m", AwardMark::Confirmed},
      {Award::Wpx, "DL1", "40m", AwardMark::Worked},
      {Award::Wpx, "UA3", "", AwardMark::None},
      {Award::Wpx, "Y2", "17m", AwardMark::Worked},
      {Award::Waz, "14", "17m", AwardMark::Worked},  // the deleted entity's zone
      {Award::Wac, "EU", "17m", AwardMark::Worked},  // its continent, whatever its case
      {Award::Wac, "AS", "", AwardMark::Worked},
      {Award::Itu, "28", "20m", AwardMark::Confirmed},
      {Award::R15r, "UA", "80m", AwardMark::Worked},
      {Award::R15r, "UR", "10m", AwardMark::Worked},
      {Award::R15r, "UA", "15m", AwardMark::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(awardKey(c.award)) + " " + c.key + " " + c.band);
    EXPECT_EQ(markOf(t, c.award, c.key, c.band), c.mark);
  }
  // Neither the ship nor the deleted entity is a DXCC item; one prefix of DL1ABC in any form.
  EXPECT_EQ(itemOfKey(t, Award::Wpx, "UA3"), -1);
  const AwardMatrix wpx = t.matrix(Award::Wpx, ModeFilter::All);
  EXPECT_EQ(std::count_if(wpx.marks.begin(), wpx.marks.end(),
                          [](AwardMark m) { return m != AwardMark::None; }),
            // DL1 on 20 m, 40 m, any; JA1 on 70 cm, any; UA9, UA2, UR5, Y2 on a band and any
            3 + 2 + 4 * 2);

  const AwardMatrix dxcc = t.matrix(Award::Dxcc, ModeFilter::All);
  EXPECT_EQ(dxcc.items, 340);
  // Germany, Japan, Asiatic Russia, Kaliningrad, Ukraine; one of them confirmed.
  EXPECT_EQ(dxcc.worked(dxcc.anyColumn()), 5);
  EXPECT_EQ(dxcc.confirmed(dxcc.anyColumn()), 1);
  EXPECT_EQ(dxcc.worked(adifBandIndexOf("80m")), 2);
  const AwardMatrix r15r = t.matrix(Award::R15r, ModeFilter::All);
  EXPECT_EQ(r15r.items, 15);
  EXPECT_EQ(r15r.worked(r15r.anyColumn()), 2);  // RSFSR once for two of its entities, Ukraine
}

TEST_F(AwardTallyTest, ModeGroupsFilterAndAContactWithoutModeCountsForAllOnly) {
  add("DL1ABC", 14.074, "CW");
  add("F5ABC", 14.2, "USB");
  add("JA1XYZ", 14.074, "FT8");
  add("W1AW", 14.1);  // the log's own contact: no mode
  AwardTally t;
  ASSERT_TRUE(t.load(m_file));
  const struct {
    ModeFilter filter;
    const char* key;
    int worked;
  } cases[] = {
      {ModeFilter::All, "DL", 4},  {ModeFilter::Cw, "DL", 1}, {ModeFilter::Phone, "F", 1},
      {ModeFilter::Data, "JA", 1}, {ModeFilter::Cw, "K", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const AwardMatrix m = t.matrix(Award::Dxcc, c.filter);
    EXPECT_EQ(m.worked(adifBandIndexOf("20m")), c.worked);
    const int item = itemOfKey(t, Award::Dxcc, c.key);
    EXPECT_EQ(m.mark(item, adifBandIndexOf("20m")),
              c.filter == ModeFilter::Cw && std::string_view(c.key) == "K" ? AwardMark::None
                                                                           : AwardMark::Worked);
  }
}

TEST_F(AwardTallyTest, ConfirmedOnlyByTheRule) {
  const std::int64_t paper = add("DL1ABC", 14.074, "CW", "#");
  const std::int64_t lotw = add("F5ABC", 14.2, "SSB");
  const std::int64_t eqsl = add("JA1XYZ", 14.074, "FT8");
  const std::int64_t none = add("I1ABC", 14.074, "CW");
  setQslBits(lotw, ConfirmRule::kLotw);
  setQslBits(eqsl, ConfirmRule::kEqsl);
  setQslBits(none, 0);
  (void)paper;
  for (const bool eqslCounts : {false, true}) {
    SCOPED_TRACE(eqslCounts ? "eQSL counts" : "paper and LoTW");
    AwardTally t(ConfirmRule{.eqslCounts = eqslCounts});
    ASSERT_TRUE(t.load(m_file));
    EXPECT_EQ(markOf(t, Award::Dxcc, "DL", "20m"), AwardMark::Confirmed);
    EXPECT_EQ(markOf(t, Award::Dxcc, "F", "20m"), AwardMark::Confirmed);
    EXPECT_EQ(markOf(t, Award::Dxcc, "JA", "20m"),
              eqslCounts ? AwardMark::Confirmed : AwardMark::Worked);
    EXPECT_EQ(markOf(t, Award::Dxcc, "I", "20m"), AwardMark::Worked);
  }
}

TEST_F(AwardTallyTest, ChallengeCountsItsTenBandsWithout60m) {
  add("DL1ABC", 1.83, "CW", "#");
  add("DL1ABC", 5.357, "CW", "#");  // 60 m: no Challenge band
  add("DL1ABC", 50.1, "CW");
  add("F5ABC", 50.2, "CW", "#");
  add("F5ABC", 144.3, "CW", "#");  // 2 m: no Challenge band either
  AwardTally t;
  ASSERT_TRUE(t.load(m_file));
  const ChallengePoints p = t.challenge(ModeFilter::All);
  ASSERT_EQ(p.bands.size(), 10u);
  EXPECT_EQ(adifBandNameAt(p.bands.front().column), "160m");
  EXPECT_EQ(adifBandNameAt(p.bands.back().column), "6m");
  EXPECT_EQ(p.worked, 3);     // DL on 160 and 6 m, F on 6 m
  EXPECT_EQ(p.confirmed, 2);  // DL on 160 m, F on 6 m
}

TEST_F(AwardTallyTest, AnEmptyLogAndALogWithoutPlacesCountNothing) {
  AwardTally t;
  ASSERT_TRUE(t.load(m_file));
  const AwardMatrix m = t.matrix(Award::Dxcc, ModeFilter::All);
  EXPECT_EQ(m.items, 340);
  EXPECT_EQ(m.worked(m.anyColumn()), 0);
  EXPECT_EQ(t.matrix(Award::Wpx, ModeFilter::All).items, 0);
  EXPECT_EQ(t.challenge(ModeFilter::All).confirmed, 0);
}

// Counts moved contact by contact from the published changes equal a fresh count, through inserts,
// changes of callsign, band, QSL mark and mode, removals, and a transaction rolled back.
TEST_F(AwardTallyTest, UpdatesFromTheChangeFeedEqualAFreshCount) {
  const std::int64_t a = add("DL1ABC", 14.074, "CW");
  const std::int64_t b = add("F5ABC", 7.01, "SSB", "#");
  add("JA1XYZ", 21.074, "FT8");
  AwardTally live;
  ASSERT_TRUE(live.load(m_file));
  std::uint64_t at = ContactChanges::shared().sequence();

  const auto follow = [&] {
    std::vector<std::int64_t> contacts;
    ASSERT_TRUE(ContactChanges::shared().since(at, contacts, at));
    ASSERT_TRUE(live.update(m_file, contacts));
    AwardTally fresh;
    ASSERT_TRUE(fresh.load(m_file));
    for (const Award award : kAllAwards) {
      SCOPED_TRACE(std::string(awardKey(award)));
      const AwardMatrix x = live.matrix(award, ModeFilter::All);
      const AwardMatrix y = fresh.matrix(award, ModeFilter::All);
      // WPX items may stand in another order; compare each by its prefix.
      ASSERT_EQ(x.worked(x.anyColumn()), y.worked(y.anyColumn()));
      ASSERT_EQ(x.workedTotals, y.workedTotals);
      ASSERT_EQ(x.confirmedTotals, y.confirmedTotals);
      for (int i = 0; i < y.items; ++i) {
        const int j = itemOfKey(live, award, fresh.itemKey(award, i));
        for (int col = 0; col < y.columns; ++col)
          ASSERT_EQ(j < 0 ? AwardMark::None : x.mark(j, col), y.mark(i, col));
      }
    }
  };

  add("UA9AA", 14.2, "CW");
  follow();
  JurnalRecord rec = *m_file.fetch(a);
  rec.band = 3.55;  // DL from 20 m to 80 m
  setField(rec.qslRes, "#");
  ASSERT_TRUE(m_file.update(a, rec));
  follow();
  EXPECT_EQ(markOf(live, Award::Dxcc, "DL", "20m"), AwardMark::None);
  EXPECT_EQ(markOf(live, Award::Dxcc, "DL", "80m"), AwardMark::Confirmed);
  setField(rec.radio, "W1AW");  // a new callsign: another entity
  ASSERT_TRUE(m_file.update(a, rec));
  ASSERT_TRUE(m_file.extras().set(b, "MODE", "CW"));
  follow();
  EXPECT_EQ(markOf(live, Award::Dxcc, "DL", ""), AwardMark::None);
  EXPECT_EQ(markOf(live, Award::Dxcc, "F", "40m", ModeFilter::Cw), AwardMark::Confirmed);
  ASSERT_TRUE(m_file.remove(b));
  follow();
  EXPECT_EQ(markOf(live, Award::Dxcc, "F", ""), AwardMark::None);
  // Noted, then rolled back: read again, the contact counts as before.
  ASSERT_TRUE(m_file.begin());
  add("VK2ABC", 14.2, "CW");
  ASSERT_TRUE(m_file.rollback());
  follow();
  EXPECT_EQ(markOf(live, Award::Dxcc, "VK", ""), AwardMark::None);
}

TEST_F(AwardTallyTest, ACellListsItsContactsWithTheirMarks) {
  add("DL1ABC", 14.074, "CW", "#");
  add("DL2XYZ", 14.2, "SSB");
  add("DL3QQQ", 7.01, "CW");
  add("dl1abc/p", 14.1, "FT8");
  add("UA9AA", 3.5);
  add("UA2FAA", 7.01);
  AwardTally t;
  ASSERT_TRUE(t.load(m_file));
  const auto calls = [&](Award a, std::string_view key, const char* band, ModeFilter f) {
    std::vector<AwardContact> out;
    const int item = a == Award::Wpx ? -1 : itemOfKey(t, a, key);
    EXPECT_TRUE(awardContacts(m_file, a, item, key, band ? adifBandIndexOf(band) : -1, f, out));
    std::string joined;
    for (const AwardContact& c : out) joined += (joined.empty() ? "" : " ") + c.call;
    return joined;
  };
  EXPECT_EQ(calls(Award::Dxcc, "DL", "20m", ModeFilter::All), "DL1ABC DL2XYZ dl1abc/p");
  EXPECT_EQ(calls(Award::Dxcc, "DL", "20m", ModeFilter::Cw), "DL1ABC");
  EXPECT_EQ(calls(Award::Dxcc, "DL", nullptr, ModeFilter::Cw), "DL1ABC DL3QQQ");
  EXPECT_EQ(calls(Award::Wpx, "dl1", nullptr, ModeFilter::All), "DL1ABC dl1abc/p");
  EXPECT_EQ(calls(Award::R15r, "UA", nullptr, ModeFilter::All), "UA9AA UA2FAA");
  EXPECT_EQ(calls(Award::Wac, "EU", "40m", ModeFilter::All), "DL3QQQ UA2FAA");
  std::vector<AwardContact> out;
  ASSERT_TRUE(awardContacts(m_file, Award::Dxcc, itemOfKey(t, Award::Dxcc, "DL"), "",
                            adifBandIndexOf("20m"), ModeFilter::Cw, out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].band, "20m");
  EXPECT_EQ(out[0].mode, "CW");
  EXPECT_EQ(out[0].qsl, ConfirmRule::kPaper);
  EXPECT_EQ(out[0].date, 740000);
}

TEST(AwardRulesTest, CommandLineNames) {
  for (const Award a : kAllAwards) EXPECT_EQ(awardOfKey(awardKey(a)), a);
  EXPECT_FALSE(awardOfKey("DXCC").has_value());
  EXPECT_FALSE(awardOfKey("challenge").has_value());
  EXPECT_EQ(modeFilterOfKey("phone"), ModeFilter::Phone);
  EXPECT_FALSE(modeFilterOfKey("ssb").has_value());
}

}  // namespace
