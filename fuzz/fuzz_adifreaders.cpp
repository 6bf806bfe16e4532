// Fuzz targets: the ADI and the ADX reader (one binary each, chosen at build time) and the
// conversion of what they read into a contact and back. Besides crashes and sanitizer reports
// it stops on a broken invariant: a record without fields, a value that is not valid UTF-8, a
// value beyond the reader's limit, a position past the input, an ADI record written from a
// contact that is not printable ASCII, or a written record that does not read back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/adif/adifcontact.h"
#include "core/adif/adifwriter.h"
#include "core/adif/adireader.h"
#include "core/adif/adxreader.h"
#include "core/text/transliteration.h"
#include "core/text/utf8check.h"

using namespace jurnal;

namespace {

// A broken invariant stops the run with its condition, so that an artifact says what broke.
#define check(condition)                                                    \
  do {                                                                      \
    if (!(condition)) {                                                     \
      std::fprintf(stderr, "broken: %s (line %d)\n", #condition, __LINE__); \
      std::abort();                                                         \
    }                                                                       \
  } while (0)

bool validUtf8(std::string_view text) {
  Utf8Check c;
  c.feed(text);
  return c.finish();
}

template <typename Reader>
void readAll(std::string_view input) {
  Reader reader(input);
  AdifRecord record, written;
  AdifContact contact;
  Result why;
  std::string line;
  int count = 0;
  while (reader.next(record) && count++ < 1000) {
    check(!record.empty());
    check(reader.position() <= input.size());
    for (const AdifField& f : record) {
      check(!f.name.empty() && !f.value.empty());
      check(f.value.size() <=
            Reader::kMaxValue * 3);  // Windows-1251 grows up to three times as UTF-8
      check(validUtf8(f.value));
    }
    if (!adifToContact(record, contact, why)) continue;
    contactToAdif(contact.rec, contact.kept, AdifExportOptions{false, "SSB", {}}, written);
    for (const AdifField& f : written) check(isPrintableAscii(f.value, true));
    line.clear();
    appendAdiRecord(line, written);
    AdiReader again(line);
    AdifRecord back;
    check(again.next(back));
    if (!back.sameFields(written)) std::fprintf(stderr, "written: %s\n", line.c_str());
    check(back.sameFields(written));
    contactToAdif(contact.rec, contact.kept, AdifExportOptions{true, {}, {}}, written);
    line.clear();
    appendAdxRecord(line, written);
    AdxReader adx(line);
    check(adx.next(back));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A heap copy of exactly `size` bytes: reading one byte too far is a sanitizer report.
  std::unique_ptr<char[]> copy(new char[size ? size : 1]);
  if (size) std::memcpy(copy.get(), data, size);
  const std::string_view input(copy.get(), size);
#if defined(FUZZ_ADX)
  readAll<AdxReader>(input);
#else
  readAll<AdiReader>(input);
#endif
  return 0;
}
