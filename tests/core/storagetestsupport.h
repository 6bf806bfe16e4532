// Helpers of the storage tests: a private temporary folder, a sink that captures reports, ADIF
// records in a compact form, and the shared contact builder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/adif/adifreader.h"
#include "core/errors.h"
#include "core/records.h"
#include "core/text/win1251.h"
#include "support/testcontact.h"

namespace jurnal::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jurnal-test-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(m_path, ec);
  }
  const std::string& path() const { return m_path; }
  std::string file(std::string_view name) const { return m_path + "/" + std::string(name); }

 private:
  std::string m_path;
};

// Captures every report while alive; fatal reports return here as they do in any test.
class CaptureSink final : public ErrorSink {
 public:
  CaptureSink() : m_previous(errorSink()) { setErrorSink(this); }
  ~CaptureSink() override { setErrorSink(m_previous); }
  void report(const ErrorReport& r) override { reports.push_back(r); }

  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& r : reports) out.push_back(r.title);
    return out;
  }

  std::vector<ErrorReport> reports;

 private:
  ErrorSink* m_previous;
};

// Every record `reader` gives as "NAME=value;NAME=value", for compact expectations.
inline std::vector<std::string> flatRecords(AdifReader& reader) {
  std::vector<std::string> out;
  AdifRecord r;
  while (reader.next(r)) {
    std::string s;
    for (const AdifField& f : r) s += (s.empty() ? "" : ";") + f.name + "=" + f.value;
    out.push_back(s);
  }
  return out;
}

// Contacts are built by the builder the tests and benchmarks share.
using test::Contact;
using test::makeContact;

}  // namespace jurnal::testing
