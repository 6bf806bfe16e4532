// The digital-mode program's UDP messages: a big-endian stream of a magic number, a schema
// number, a message type and the sender's id, then the fields of the type. Texts are UTF-8
// byte arrays (a 32-bit length, 0xffffffff for null), numbers big-endian, flags one byte.
// Only what the log book needs is decoded; every other type is reported by its number.
// Qt-free: a datagram is plain bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jurnal {

struct WsjtxMessage {
  static constexpr std::uint32_t kMagic = 0xadbccbda;
  // Message types the log book reads.
  static constexpr std::uint32_t kHeartbeat = 0;
  static constexpr std::uint32_t kStatus = 1;
  static constexpr std::uint32_t kQsoLogged = 5;
  static constexpr std::uint32_t kLoggedAdif = 12;

  std::uint32_t schema = 0;
  std::uint32_t type = 0;
  std::string id;  // the sending program's instance name

  // Heartbeat
  std::uint32_t maxSchema = 0;
  std::string version;
  std::string revision;
  // Status
  std::uint64_t dialHz = 0;
  std::string mode;
  std::string dxCall;
  // Logged ADIF: one contact as an ADIF document (header, then one record)
  std::string adif;
};

// Nullopt when the datagram is not such a message: wrong magic, a schema below 2, a header or
// a field of a decoded type cut short, a text longer than the datagram. Types not decoded
// come back with their header only.
std::optional<WsjtxMessage> decodeWsjtxMessage(std::string_view datagram);

}  // namespace jurnal
