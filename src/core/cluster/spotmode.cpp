// The band plan segments and the mode words of a spot's comment.
#include "core/cluster/spotmode.h"

#include <array>
#include <cctype>
#include <string>

namespace jurnal {

namespace {

struct ModeWord {
  std::string_view word;  // upper case, as a whole word of the comment
  std::string_view mode;  // the ADIF mode it means
};

constexpr std::array kModeWords{ModeWord{"CW", "CW"},         ModeWord{"WPM", "CW"},
                                ModeWord{"SSB", "SSB"},       ModeWord{"USB", "SSB"},
                                ModeWord{"LSB", "SSB"},       ModeWord{"FT8", "FT8"},
                                ModeWord{"FT4", "FT4"},       ModeWord{"RTTY", "RTTY"},
                                ModeWord{"PSK", "PSK"},       ModeWord{"PSK31", "PSK"},
                                ModeWord{"BPSK", "PSK"},      ModeWord{"BPSK31", "PSK"},
                                ModeWord{"PSK63", "PSK"},     ModeWord{"JT65", "JT65"},
                                ModeWord{"JT9", "JT9"},       ModeWord{"Q65", "Q65"},
                                ModeWord{"MSK144", "MSK144"}, ModeWord{"FSK441", "FSK441"},
                                ModeWord{"SSTV", "SSTV"},     ModeWord{"AM", "AM"},
                                ModeWord{"FM", "FM"},         ModeWord{"OLIVIA", "OLIVIA"},
                                ModeWord{"JS8", "MFSK"},      ModeWord{"MFSK", "MFSK"},
                                ModeWord{"HELL", "HELL"},     ModeWord{"CONTESTI", "CONTESTI"}};

// A calling frequency of a data mode: its signals lie from the dial up to 3 kHz above it.
struct Dial {
  double khz;
  std::string_view mode;
};

constexpr std::array kDials{
    Dial{1840, "FT8"},   Dial{3573, "FT8"},   Dial{5357, "FT8"},   Dial{7074, "FT8"},
    Dial{10136, "FT8"},  Dial{14074, "FT8"},  Dial{18100, "FT8"},  Dial{21074, "FT8"},
    Dial{24915, "FT8"},  Dial{28074, "FT8"},  Dial{50313, "FT8"},  Dial{50323, "FT8"},
    Dial{144174, "FT8"}, Dial{3575.5, "FT4"}, Dial{7047.5, "FT4"}, Dial{10140, "FT4"},
    Dial{14080, "FT4"},  Dial{18104, "FT4"},  Dial{21140, "FT4"},  Dial{24919, "FT4"},
    Dial{28180, "FT4"},  Dial{50318, "FT4"},  Dial{144170, "FT4"}};

constexpr double kDialWidthKhz = 3.0;

// One band's plan in kHz: CW from `low` below `dataFrom`, data below `phoneFrom`, telephony
// to `high`; on the bands with an FM part, FM from `fmFrom`.
struct BandPlan {
  double low, dataFrom, phoneFrom, high, fmFrom;
};

constexpr double kNoFm = 1e12;

constexpr std::array kPlans{BandPlan{1810, 1838, 1843, 2000, kNoFm},
                            BandPlan{3500, 3570, 3600, 4000, kNoFm},
                            BandPlan{5351.5, 5354, 5354, 5366.5, kNoFm},
                            BandPlan{7000, 7040, 7060, 7300, kNoFm},
                            BandPlan{10100, 10130, 10151, 10150, kNoFm},
                            BandPlan{14000, 14070, 14112, 14350, kNoFm},
                            BandPlan{18068, 18095, 18111, 18168, kNoFm},
                            BandPlan{21000, 21070, 21151, 21450, kNoFm},
                            BandPlan{24890, 24915, 24931, 24990, kNoFm},
                            BandPlan{28000, 28070, 28300, 29700, 29200},
                            BandPlan{50000, 50100, 50100, 54000, 51000},
                            BandPlan{144000, 144150, 144150, 148000, 144500},
                            BandPlan{430000, 432100, 432100, 440000, 432500}};

// The mode of the first mode word of the comment; "" when it has none. A word is a run of
// letters and digits; "25WPM" counts as "WPM".
std::string_view modeOfWords(std::string_view comment) {
  std::string word;
  for (std::size_t i = 0; i <= comment.size(); ++i) {
    const unsigned char c = i < comment.size() ? static_cast<unsigned char>(comment[i]) : ' ';
    if (c < 0x80 && std::isalnum(c)) {
      if (word.size() < 16) word += static_cast<char>(std::toupper(c));
      continue;
    }
    if (word.empty()) continue;
    const std::size_t digits = word.find_first_not_of("0123456789");
    std::string_view w = word;
    if (digits != std::string::npos && digits > 0 && w.substr(digits) == "WPM") w = "WPM";
    for (const ModeWord& m : kModeWords) {
      if (m.word == w) return m.mode;
    }
    word.clear();
  }
  return {};
}

}  // namespace

SpotMode guessSpotMode(double khz, std::string_view comment) {
  const std::string_view said = modeOfWords(comment);
  if (!said.empty()) return {said, modeGroupOf(said)};
  for (const Dial& d : kDials) {
    if (khz >= d.khz && khz < d.khz + kDialWidthKhz) return {d.mode, ModeGroup::Data};
  }
  for (const BandPlan& p : kPlans) {
    if (khz < p.low || khz > p.high) continue;
    if (khz < p.dataFrom) return {"CW", ModeGroup::Cw};
    if (khz < p.phoneFrom) return {"", ModeGroup::Data};
    if (khz >= p.fmFrom) return {"FM", ModeGroup::Phone};
    return {"SSB", ModeGroup::Phone};
  }
  return {};
}

std::string_view rigModeOfSpot(const SpotMode& mode, double khz) {
  if (mode.mode == "AM" || mode.mode == "FM" || mode.mode == "RTTY") return mode.mode;
  switch (mode.group) {
    case ModeGroup::Cw:
      return "CW";
    case ModeGroup::Phone: {
      // Lower sideband below 10 MHz by custom; the 60 m channels are upper sideband by rule.
      const bool sixtyMetres = khz >= 5250 && khz <= 5450;
      return khz < 10000 && !sixtyMetres ? "LSB" : "USB";
    }
    case ModeGroup::Data:
      return "PKTUSB";
    case ModeGroup::Unknown:
      break;
  }
  return "";
}

}  // namespace jurnal
