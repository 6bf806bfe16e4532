// The process's feed of changed contact places.
#include "core/files/contactchangefeed.h"

#include <algorithm>

namespace jurnal {

ContactChangeFeed& ContactChangeFeed::instance() {
  static ContactChangeFeed feed;
  return feed;
}

void ContactChangeFeed::note(std::int64_t contact) {
  const std::lock_guard lock(m_mutex);
  if (m_ring.size() < kCapacity)
    m_ring.push_back(contact);
  else
    m_ring[m_position % kCapacity] = contact;
  ++m_position;
}

void ContactChangeFeed::noteEverything() {
  note(kEverything);
}

std::uint64_t ContactChangeFeed::position() const {
  const std::lock_guard lock(m_mutex);
  return m_position;
}

ContactChangeFeed::Changes ContactChangeFeed::since(std::uint64_t position,
                                                    std::uint64_t upTo) const {
  const std::lock_guard lock(m_mutex);
  const std::uint64_t end = std::min(upTo, m_position);
  Changes out;
  out.position = std::max(position, end);
  if (position >= end) return out;
  // A reader further behind than the ring reaches has lost notes.
  if (m_position - position > kCapacity) {
    out.everything = true;
    return out;
  }
  out.contacts.reserve(end - position);
  for (std::uint64_t n = position; n < end; ++n) {
    const std::int64_t contact = m_ring[n % kCapacity];
    if (contact == kEverything) {
      out.everything = true;
      out.contacts.clear();
      return out;
    }
    out.contacts.push_back(contact);
  }
  return out;
}

}  // namespace jurnal
