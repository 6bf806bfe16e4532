// What makes a contact confirmed, for the awards, the new-one status and the cluster's colours.
// A contact's confirmations are kept as bits in jurnal_country.qsl: the paper card received,
// LoTW received, eQSL received. The rule is a mask over those bits: a contact is confirmed when
// any of its bits is in the mask. Paper and LoTW always count; eQSL only when the operator says
// so (DXCC does not accept eQSL):
//   ConfirmRule rule{.eqslCounts = settings.eqslCounts};
//   "... WHERE qsl & ?1 <> 0", bound to rule.mask()
#pragma once

namespace jurnal {

struct ConfirmRule {
  static constexpr unsigned kPaper = 1;  // JUR:QSL_RES is '#'
  static constexpr unsigned kLotw = 2;   // LOTW_QSL_RCVD is Y
  static constexpr unsigned kEqsl = 4;   // EQSL_QSL_RCVD is Y

  bool eqslCounts = false;

  constexpr unsigned mask() const { return kPaper | kLotw | (eqslCounts ? kEqsl : 0U); }
  constexpr bool confirmed(unsigned bits) const { return (bits & mask()) != 0; }
  bool operator==(const ConfirmRule&) const = default;
};

}  // namespace jurnal
