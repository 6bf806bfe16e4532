// A window procedure whose window is a browse list: an MDI child that may be resized, holding
// JURNAL while it runs (BONUS too where the derived window says so). The list starts filling
// and takes the focus when the window opens; its manager goes when the files are let go of.
#pragma once

#include <QPointer>

#include "platform/browse/browsemanager.h"
#include "platform/procedure.h"

namespace jurnal {

class BrowseWindow : public Procedure {
  Q_OBJECT
 public:
  BrowseManager* browse() const { return m_browse; }

 protected:
  BrowseWindow(const QString& name, ContextPtr context);

  void closeFiles() override;
  void windowOpened() override;

  // Made by the derived window's createWindow().
  QPointer<BrowseManager> m_browse;
};

}  // namespace jurnal
