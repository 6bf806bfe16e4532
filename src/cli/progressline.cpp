// One updating progress line on a terminal.
#include "cli/progressline.h"

#include <unistd.h>

#include <cstdio>

namespace jurnal::cli {

ProgressLine::ProgressLine(std::string label)
    : m_label(std::move(label)), m_terminal(::isatty(STDERR_FILENO) != 0) {}

ProgressLine::~ProgressLine() {
  finish();
}

void ProgressLine::show(int percent) {
  if (!m_terminal || percent == m_shown) return;
  m_shown = percent;
  std::fprintf(stderr, "\r%s: %3d%%", m_label.c_str(), percent);
  std::fflush(stderr);
}

void ProgressLine::finish() {
  if (m_shown < 0) return;
  std::fprintf(stderr, "\n");
  m_shown = -1;
}

}  // namespace jurnal::cli
