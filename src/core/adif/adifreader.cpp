// Opening an ADIF file of either form and deciding its encoding.
#include "core/adif/adifreader.h"

#include <utility>

#include "core/text/utf8check.h"

namespace jurnal {

AdifReader::AdifReader(std::string_view bytes) {
  m_in.openMemory(bytes);
  decideEncoding();
}

Result AdifReader::open(const std::string& path) {
  m_header.clear();
  m_records = 0;
  restart();
  if (Result opened = m_in.open(path); !opened) return opened;
  decideEncoding();
  return m_in.error();
}

bool AdifReader::next(AdifRecord& record) {
  record.clear();
  m_refusal = {};
  if (!read(record)) return false;
  if (!m_refusal.ok()) record.setRefusal(std::move(m_refusal));
  return true;
}

void AdifReader::decideEncoding() {
  m_cp1251 = !readsAsUtf8(m_in);
}

}  // namespace jurnal
