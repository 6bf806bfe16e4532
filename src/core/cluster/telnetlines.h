// The byte stream of a telnet-style node cut into lines: telnet commands (IAC …) taken out and
// answered with a refusal, BEL, NUL and CR dropped, a line ended by LF. A line is cut at
// kMaxClusterLine bytes and the rest of it, up to its LF, dropped, so a node sending megabytes
// without a line end costs no more memory than one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace jurnal {

inline constexpr std::size_t kMaxClusterLine = 4096;

class TelnetLines {
 public:
  // Takes the next bytes; whole lines (without their LF) are appended to `lines`.
  void feed(std::string_view bytes, std::vector<std::string>& lines);
  // The line begun and not ended yet: a login prompt waits here.
  const std::string& partial() const { return m_line; }
  // Ends the partial line (a prompt answered, the link closed): it is returned and forgotten.
  std::string takePartial();
  // The telnet answers owed to the node (DONT to its WILL, WONT to its DO); emptied by the call.
  std::string takeReplies();

 private:
  enum class State { Text, Command, Option, Sub, SubCommand };
  void put(char c, std::vector<std::string>& lines);

  State m_state = State::Text;
  unsigned char m_command = 0;
  std::string m_line;
  bool m_skipping = false;  // the line was cut: bytes are dropped up to its LF
  std::string m_replies;
};

// A node's prompt for the login callsign ("login:", "Please enter your call:", "callsign: "…).
bool isLoginPrompt(std::string_view text);
// A node's prompt for the password ("password:").
bool isPasswordPrompt(std::string_view text);

}  // namespace jurnal
