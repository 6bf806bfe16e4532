// Shared fixture of the tests of the station's settings dialogs: a scratch folder whose
// config.ini the dialogs write, the station's procedures registered, no message left over from
// an earlier test, and an entry of a dialog found by its name.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <QLineEdit>
#include <QString>

#include "platform/errormanager.h"
#include "platform/procedure.h"
#include "station/stationprocedures.h"
#include "support/testsupport.h"

namespace jurnal::test {

class SetupDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerOnce(registerStationProcedures);
    ErrorManager::instance().takeMessages();
  }
  static QLineEdit* entry(Procedure* dialog, const char* name) {
    auto* e = dialog->window()->findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(e, nullptr) << name;
    return e;
  }
  // The settings file the dialogs write.
  std::string iniFile() const { return m_folder.file(QStringLiteral("config.ini")).toStdString(); }

  ScratchFolder m_folder;
};

}  // namespace jurnal::test
