// Which contacts' stored places (entity, zones, band, mode, confirmations) changed in this
// process, so that an open window recounts only what a change touched instead of reading the
// whole log again. Every write to jurnal_country notes its contact here; a write that touches
// the whole table (a removal of every row, a resolution of the log) notes "everything".
//
// A reader keeps a position and asks for what came after it:
//   std::uint64_t at = ContactChangeFeed::instance().position();
//   ... later:
//   ContactChangeFeed::Changes c = ContactChangeFeed::instance().since(at);
//   at = c.position;  if (c.everything) recount all; else recount c.contacts
// The feed keeps the last kCapacity notes; a reader further behind is told "everything".
// A note may name a write that was rolled back later: readers read the contact again and find
// it unchanged. Writes of other processes are not noted (the reader sees the log's data version
// move without a note). Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace jurnal {

class ContactChangeFeed {
 public:
  static constexpr std::size_t kCapacity = 8192;

  struct Changes {
    std::uint64_t position = 0;
    bool everything = false;
    std::vector<std::int64_t> contacts;  // in the order noted, repeats possible
  };

  static ContactChangeFeed& instance();

  void note(std::int64_t contact);
  void noteEverything();
  std::uint64_t position() const;
  // The notes after `position` up to `upTo` (a position read earlier; later notes wait for the
  // next call). A reader on another thread takes `upTo` on the writers' thread between their
  // transactions, so that every note it is handed names a write committed or rolled back.
  Changes since(std::uint64_t position, std::uint64_t upTo = UINT64_MAX) const;

 private:
  mutable std::mutex m_mutex;
  // Contacts are row ids, never 0: a note of 0 stands for "everything".
  static constexpr std::int64_t kEverything = 0;
  std::vector<std::int64_t> m_ring;  // note n is at n % kCapacity
  std::uint64_t m_position = 0;      // notes so far
};

}  // namespace jurnal
