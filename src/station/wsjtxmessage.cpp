// Reading the digital-mode program's datagrams, every length checked against the bytes left.
#include "station/wsjtxmessage.h"

namespace jurnal {
namespace {

// Cursor over the datagram. Each read checks the bytes left first, and a failed read moves the
// cursor to the end, so every later read fails as well; the decoder can chain reads with || and
// stop at the first short field.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

  bool u8(std::uint8_t& v) {
    if (left() < 1) return fail();
    v = static_cast<std::uint8_t>(m_bytes[m_pos++]);
    return true;
  }
  bool u32(std::uint32_t& v) {
    std::uint64_t w = 0;
    if (!big(4, w)) return false;
    // Only four bytes went into w, so the narrowing keeps the whole value.
    v = static_cast<std::uint32_t>(w);
    return true;
  }
  bool u64(std::uint64_t& v) { return big(8, v); }
  bool utf8(std::string& v) {
    std::uint32_t length = 0;
    if (!u32(length)) return false;
    if (length == 0xffffffffu) {  // null text
      v.clear();
      return true;
    }
    // The null marker is tested before this check, because 0xffffffff would otherwise fail here as
    // longer than any datagram. A length of 100 with 10 bytes left fails rather than reading past
    // the end.
    if (length > left()) return fail();
    v.assign(m_bytes.substr(m_pos, length));
    m_pos += length;
    return true;
  }

 private:
  std::size_t left() const { return m_bytes.size() - m_pos; }
  bool fail() {
    m_pos = m_bytes.size();
    return false;
  }
  bool big(int width, std::uint64_t& v) {
    if (left() < static_cast<std::size_t>(width)) return fail();
    v = 0;
    // Most significant byte first: the bytes 00 00 01 02 give 258.
    for (int i = 0; i < width; ++i) v = (v << 8) | static_cast<std::uint8_t>(m_bytes[m_pos++]);
    return true;
  }

  std::string_view m_bytes;
  std::size_t m_pos = 0;
};

}  // namespace

std::optional<WsjtxMessage> decodeWsjtxMessage(std::string_view datagram) {
  Reader in(datagram);
  WsjtxMessage m;
  std::uint32_t magic = 0;
  if (!in.u32(magic) || magic != WsjtxMessage::kMagic) return std::nullopt;
  // The schema must be read before the type and the id, since their order on the wire is fixed.
  if (!in.u32(m.schema) || m.schema < 2) return std::nullopt;
  if (!in.u32(m.type) || !in.utf8(m.id)) return std::nullopt;
  switch (m.type) {
    case WsjtxMessage::kHeartbeat:
      if (!in.u32(m.maxSchema) || !in.utf8(m.version) || !in.utf8(m.revision)) return std::nullopt;
      break;
    case WsjtxMessage::kStatus:
      if (!in.u64(m.dialHz) || !in.utf8(m.mode) || !in.utf8(m.dxCall)) return std::nullopt;
      break;
    case WsjtxMessage::kLoggedAdif:
      if (!in.utf8(m.adif)) return std::nullopt;
      break;
    default:
      break;
  }
  return m;
}

}  // namespace jurnal
