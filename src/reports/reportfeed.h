// What a report run hands its contacts to when its pages are not one detail band per contact
// (QSL labels gather a callsign's contacts onto one label): the feed decides what is printed
// and when, and what follows the printing.
#pragma once

#include <cstdint>

namespace jurnal {

class ReportEngine;
class ThreadFiles;

class ReportFeed {
 public:
  virtual ~ReportFeed() = default;

  // The contact with row id `id` is in the thread's JURNAL buffer.
  virtual void add(ThreadFiles& files, std::int64_t id, ReportEngine& engine) = 0;
  // The walk has ended: what is still gathered goes onto the pages.
  virtual void flush(ReportEngine& engine) = 0;
  // The contacts the pages show so far.
  virtual std::int64_t contactsPrinted() const = 0;
  // The pages went to the printer; JURNAL is still open on `files` (the window thread).
  virtual void printed(ThreadFiles& files) { static_cast<void>(files); }
};

}  // namespace jurnal
