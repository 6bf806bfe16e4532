// ADIF readers on one huge record: the time to read a record of many fields from a file, ADI and
// ADX, for names all different (the record is refused past the field limit, the rest read
// through), one name given again and again (kept once, last value), and as many different
// names as a record may have followed by repeats of the last one (every repeat a look-up in
// the full record); and an ADX start tag with as many '>' inside a quoted attribute. Reading
// must grow with the input, not with its square.
//   bench_adifreader [fields...]      (default: 40000 1000000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/adif/adiffilereader.h"

namespace fs = std::filesystem;
using jurnal::AdifFileReader;
using jurnal::AdifForm;
using jurnal::AdifRecord;

namespace {

enum class Names { Different, Same, FullThenRepeated };

std::string nameOf(Names names, long i) {
  switch (names) {
    case Names::Different:
      return "F" + std::to_string(i);
    case Names::Same:
      return "NOTES";
    case Names::FullThenRepeated: {
      const long last = static_cast<long>(jurnal::kAdifMaxFields) - 1;
      return "F" + std::to_string(i < last ? i : last);
    }
  }
  return {};
}

void writeRecord(const fs::path& file, AdifForm form, Names names, long fields) {
  std::ofstream out(file, std::ios::binary);
  out << (form == AdifForm::Adi ? "<EOH>\n" : "<ADX><HEADER></HEADER><RECORDS><RECORD>");
  for (long i = 0; i < fields; ++i) {
    const std::string name = nameOf(names, i);
    if (form == AdifForm::Adi)
      out << '<' << name << ":2>ab";
    else
      out << '<' << name << ">ab</" << name << '>';
  }
  out << (form == AdifForm::Adi ? "<EOR>\n" : "</RECORD></RECORDS></ADX>\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
  if (counts.empty()) counts = {40000, 1000000};
  char pattern[] = "/tmp/jurnal-adifreader-bench-XXXXXX";
  const fs::path folder = ::mkdtemp(pattern);
  const struct {
    Names names;
    const char* what;
  } kinds[] = {{Names::Different, "different names"},
               {Names::Same, "one name repeated"},
               {Names::FullThenRepeated, "full record, last name repeated"}};
  for (long fields : counts) {
    for (const auto& kind : kinds) {
      for (AdifForm form : {AdifForm::Adi, AdifForm::Adx}) {
        const fs::path file = folder / (form == AdifForm::Adi ? "one.adi" : "one.adx");
        writeRecord(file, form, kind.names, fields);
        const auto t0 = std::chrono::steady_clock::now();
        AdifFileReader reader(form);
        AdifRecord record;
        std::size_t kept = 0;
        if (reader.open(file.string()) && reader.next(record)) kept = record.size();
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%8ld fields, %-32s %s %5.1f MB: %6.3f s, %zu kept%s%s\n", fields, kind.what,
                    form == AdifForm::Adi ? "ADI" : "ADX",
                    static_cast<double>(fs::file_size(file)) / 1e6, s, kept,
                    record.refusal().ok() ? "" : ", refused: ", record.refusal().text().c_str());
        std::fflush(stdout);
      }
    }
    // ADX: one start tag holding as many '>' inside a quoted attribute.
    const fs::path file = folder / "tag.adx";
    {
      std::ofstream out(file, std::ios::binary);
      out << "<ADX><RECORDS><RECORD><APP PROGRAMID=\"A\" FIELDNAME=\"B\" X=\""
          << std::string(static_cast<std::size_t>(fields), '>')
          << "\">v</APP><CALL>R1</CALL></RECORD></RECORDS></ADX>\n";
    }
    const auto t0 = std::chrono::steady_clock::now();
    AdifFileReader reader(AdifForm::Adx);
    AdifRecord record;
    const bool read = reader.open(file.string()) && reader.next(record);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%8ld '>' in one attribute               ADX %5.1f MB: %6.3f s, %s\n", fields,
                static_cast<double>(fs::file_size(file)) / 1e6, s,
                read ? std::string(record.get("APP_A_B")).c_str() : "not read");
  }
  fs::remove_all(folder);
  return 0;
}
