// Creating the application object of a jurnal-cli command.
#include "cli/cliapplication.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace jurnal::cli {
namespace {

// The application object keeps referring to its arguments while it lives.
int g_argc = 1;
char g_name[] = "jurnal-cli";
char* g_argv[] = {g_name, nullptr};

}  // namespace

CliApplication::CliApplication(Kind kind) {
  if (QCoreApplication::instance()) return;
  if (kind == Kind::Core) {
    m_app = std::make_unique<QCoreApplication>(g_argc, g_argv);
    return;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  m_app = std::make_unique<QGuiApplication>(g_argc, g_argv);
}

CliApplication::~CliApplication() = default;

}  // namespace jurnal::cli
