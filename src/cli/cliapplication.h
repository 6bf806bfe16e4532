// The one application object of a jurnal-cli command. The process manager's timer needs a
// core application; the reports need the GUI library for fonts and PDF output, on the
// offscreen platform unless another is asked for. Nothing is ever shown.
#pragma once

#include <memory>

class QCoreApplication;

namespace jurnal::cli {

class CliApplication final {
 public:
  enum class Kind { Core, Gui };

  // Creates the application object unless one exists already.
  explicit CliApplication(Kind kind);
  ~CliApplication();
  CliApplication(const CliApplication&) = delete;
  CliApplication& operator=(const CliApplication&) = delete;

 private:
  std::unique_ptr<QCoreApplication> m_app;
};

}  // namespace jurnal::cli
