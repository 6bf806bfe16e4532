// An ADIF file of either form, read record by record: ADI for .adi and .adif, ADX for .adx.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/adif/adireader.h"
#include "core/adif/adxreader.h"

namespace jurnal {

enum class AdifForm { Adi, Adx };

// The form a file name's extension asks for (any case), or nullopt for any other name.
std::optional<AdifForm> adifFormOfPath(std::string_view path);

class AdifFileReader {
 public:
  explicit AdifFileReader(AdifForm form) : m_form(form) {}

  bool open(const std::string& path) {
    return m_form == AdifForm::Adi ? m_adi.open(path) : m_adx.open(path);
  }
  void close() { m_adi.close(), m_adx.close(); }
  bool isOpen() const { return m_form == AdifForm::Adi ? m_adi.isOpen() : m_adx.isOpen(); }
  bool next(AdifRecord& record) {
    return m_form == AdifForm::Adi ? m_adi.next(record) : m_adx.next(record);
  }
  const Result& problem() const {
    return m_form == AdifForm::Adi ? m_adi.problem() : m_adx.problem();
  }
  std::uint64_t position() const {
    return m_form == AdifForm::Adi ? m_adi.position() : m_adx.position();
  }
  std::uint64_t size() const { return m_form == AdifForm::Adi ? m_adi.size() : m_adx.size(); }
  // Records returned so far: the number of the current one.
  std::uint64_t records() const {
    return m_form == AdifForm::Adi ? m_adi.records() : m_adx.records();
  }
  int error() const { return m_form == AdifForm::Adi ? m_adi.error() : m_adx.error(); }
  AdifForm form() const { return m_form; }

 private:
  AdifForm m_form;
  AdiReader m_adi;
  AdxReader m_adx;
};

}  // namespace jurnal
