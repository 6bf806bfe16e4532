// Opening an ADIF file of either form and deciding its encoding.
#include "core/adif/adifreader.h"

#include "core/text/utf8check.h"

namespace jurnal {

AdifReader::AdifReader(std::string_view bytes) {
  m_in.openMemory(bytes);
  decideEncoding();
}

bool AdifReader::open(const std::string& path) {
  m_header.clear();
  m_records = 0;
  restart();
  if (!m_in.open(path)) return false;
  decideEncoding();
  return m_in.error() == 0;
}

void AdifReader::decideEncoding() {
  m_cp1251 = !readsAsUtf8(m_in);
}

}  // namespace jurnal
