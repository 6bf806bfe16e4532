// A spot's need from the worked status of its callsign.
#include "core/cluster/spotneed.h"

#include "core/messages.h"

namespace jurnal {

SpotNeed spotNeedOf(const WorkStatus& s) {
  switch (s.newness) {
    case WorkStatus::Newness::NewCountry:
      return SpotNeed::NewEntity;
    case WorkStatus::Newness::NewOnBand:
      return SpotNeed::NewBand;
    case WorkStatus::Newness::NewModeOnBand:
      return SpotNeed::NewMode;
    case WorkStatus::Newness::Worked:
      return s.confirmed ? SpotNeed::Confirmed : SpotNeed::Worked;
    case WorkStatus::Newness::Unknown:
      break;
  }
  return s.workedCount > 0 ? SpotNeed::Worked : SpotNeed::NewEntity;
}

std::string_view spotNeedWord(SpotNeed need) {
  switch (need) {
    case SpotNeed::NewEntity:
      return "NEW";
    case SpotNeed::NewBand:
      return "NEW-BAND";
    case SpotNeed::NewMode:
      return "NEW-MODE";
    case SpotNeed::Worked:
      return "WORKED";
    case SpotNeed::Confirmed:
      return "CONFIRMED";
  }
  return "NEW";
}

std::string spotNeedText(SpotNeed need) {
  switch (need) {
    case SpotNeed::NewEntity:
      return messageWith(MessageCode::StatusNewCountry, {});
    case SpotNeed::NewBand:
      return messageWith(MessageCode::StatusNewOnBand, {});
    case SpotNeed::NewMode:
      return messageWith(MessageCode::StatusNewModeOnBand, {});
    case SpotNeed::Worked:
      return messageWith(MessageCode::SpotWorked, {});
    case SpotNeed::Confirmed:
      return messageWith(MessageCode::StatusConfirmed, {});
  }
  return {};
}

}  // namespace jurnal
