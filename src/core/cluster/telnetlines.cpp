// Telnet commands as RFC 854 frames them: IAC followed by a command byte, by WILL/WONT/DO/DONT
// and an option byte, or a subnegotiation SB … IAC SE; IAC IAC is the byte 255 itself.
#include "core/cluster/telnetlines.h"

#include <cctype>

namespace jurnal {

namespace {

constexpr unsigned char kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250,
                        kSe = 240;

std::string lowerTrimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool endsWithPromptMark(const std::string& text) {
  return !text.empty() && (text.back() == ':' || text.back() == '>');
}

}  // namespace

void TelnetLines::put(char c, std::vector<std::string>& lines) {
  if (c == '\n') {
    if (!m_skipping) lines.push_back(std::move(m_line));
    m_line.clear();
    m_skipping = false;
    return;
  }
  if (c == '\r' || c == '\a' || c == '\0' || m_skipping) return;
  m_line += c;
  if (m_line.size() == kMaxClusterLine) {
    lines.push_back(std::move(m_line));
    m_line.clear();
    m_skipping = true;
  }
}

void TelnetLines::feed(std::string_view bytes, std::vector<std::string>& lines) {
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    switch (m_state) {
      case State::Text:
        if (b == kIac) {
          m_state = State::Command;
        } else {
          put(c, lines);
        }
        break;
      case State::Command:
        if (b == kIac) {
          put(c, lines);
          m_state = State::Text;
        } else if (b >= kWill && b <= kDont) {
          m_command = b;
          m_state = State::Option;
        } else {
          m_state = b == kSb ? State::Sub : State::Text;
        }
        break;
      case State::Option:
        if (m_command == kWill || m_command == kDo) {
          m_replies += static_cast<char>(kIac);
          m_replies += static_cast<char>(m_command == kWill ? kDont : kWont);
          m_replies += c;
        }
        m_state = State::Text;
        break;
      case State::Sub:
        if (b == kIac) m_state = State::SubCommand;
        break;
      case State::SubCommand:
        m_state = b == kSe ? State::Text : State::Sub;
        break;
    }
  }
}

std::string TelnetLines::takePartial() {
  std::string out = std::move(m_line);
  m_line.clear();
  m_skipping = false;
  return out;
}

std::string TelnetLines::takeReplies() {
  std::string out = std::move(m_replies);
  m_replies.clear();
  return out;
}

bool isLoginPrompt(std::string_view text) {
  const std::string t = lowerTrimmed(text);
  if (!endsWithPromptMark(t) || t.find("password") != std::string::npos) return false;
  return t.find("login") != std::string::npos || t.find("call") != std::string::npos;
}

bool isPasswordPrompt(std::string_view text) {
  const std::string t = lowerTrimmed(text);
  return endsWithPromptMark(t) && t.find("password") != std::string::npos;
}

}  // namespace jurnal
