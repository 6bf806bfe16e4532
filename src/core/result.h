// The outcome of an operation in core: either ok, or a code from the table of messages with the
// values its text takes. Core never builds a sentence where it fails: the text is made where it
// is shown, from the one table (core/messages), so every wording lives in one place.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/messages.h"

namespace jurnal {

class Result {
 public:
  // Ok.
  Result() = default;
  // Failed with `code`; `args` fill its %1, %2… in order.
  Result(MessageCode code, std::vector<std::string> args = {})  // NOLINT: a code is a result
      : m_code(code), m_args(std::move(args)) {}

  bool ok() const { return m_code == MessageCode::None; }
  explicit operator bool() const { return ok(); }
  MessageCode code() const { return m_code; }
  const std::vector<std::string>& args() const { return m_args; }
  // The text the user sees (Russian); empty when ok.
  std::string text() const { return ok() ? std::string() : messageWithAll(m_code, m_args); }

 private:
  MessageCode m_code = MessageCode::None;
  std::vector<std::string> m_args;
};

// A failure whose text is another engine's own message (the storage engine's, the system's),
// shown as it comes.
inline Result foreignFailure(std::string text) {
  return Result(MessageCode::ForeignText, {std::move(text)});
}

}  // namespace jurnal
