// The form of an ADIF file by its name, and the reader of each form.
#include "core/adif/adiffilereader.h"

#include "core/adif/adifrecord.h"
#include "core/adif/adireader.h"
#include "core/adif/adxreader.h"

namespace jurnal {

std::optional<AdifForm> adifFormOfPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  const std::string_view ext = name.substr(dot + 1);
  if (sameAdifName(ext, "adi") || sameAdifName(ext, "adif")) return AdifForm::Adi;
  if (sameAdifName(ext, "adx")) return AdifForm::Adx;
  return std::nullopt;
}

std::unique_ptr<AdifReader> makeAdifReader(AdifForm form) {
  if (form == AdifForm::Adx) return std::make_unique<AdxReader>();
  return std::make_unique<AdiReader>();
}

}  // namespace jurnal
