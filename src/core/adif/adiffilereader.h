// An ADIF file of either form, read record by record: ADI for .adi and .adif, ADX for .adx.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/adif/adifreader.h"

namespace jurnal {

// The form a file name's extension asks for (any case), or nullopt for any other name.
std::optional<AdifForm> adifFormOfPath(std::string_view path);

// A reader of the form given.
std::unique_ptr<AdifReader> makeAdifReader(AdifForm form);

// A reader of the form given, held by value.
class AdifFileReader {
 public:
  explicit AdifFileReader(AdifForm form) : m_reader(makeAdifReader(form)) {}

  AdifReader& reader() { return *m_reader; }
  const AdifReader& reader() const { return *m_reader; }

  Result open(const std::string& path) { return m_reader->open(path); }
  void close() { m_reader->close(); }
  bool isOpen() const { return m_reader->isOpen(); }
  bool next(AdifRecord& record) { return m_reader->next(record); }
  std::uint64_t position() const { return m_reader->position(); }
  std::uint64_t size() const { return m_reader->size(); }
  std::uint64_t records() const { return m_reader->records(); }
  const Result& error() const { return m_reader->error(); }
  AdifForm form() const { return m_reader->form(); }

 private:
  std::unique_ptr<AdifReader> m_reader;
};

}  // namespace jurnal
