// The progress of a long run as one line on stderr that updates in place ("выгрузка:  42%"),
// only when stderr is a terminal, so logs and pipes get the summary alone.
#pragma once

#include <string>

namespace jurnal::cli {

class ProgressLine {
 public:
  explicit ProgressLine(std::string label);
  ~ProgressLine();  // ends the line when anything was shown
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void show(int percent);
  // Shows `done` of `total` as a percentage; 100 when there is nothing to do.
  template <typename Count>
  void showPart(Count done, Count total) {
    show(total > 0 ? static_cast<int>(done * 100 / total) : 100);
  }
  void finish();

 private:
  std::string m_label;
  bool m_terminal;
  int m_shown = -1;  // the last percentage written, -1 before the first
};

}  // namespace jurnal::cli
