// Modal dialogs of the view's commands run with the application's modal-busy
// flag set, so that nothing redraws underneath them.
#pragma once

#include <KaAppServices.h>

template <class Dialog>
int RunModalBusy(KaAppServices& app, Dialog& dialog) {
  const BOOL wasBusy = app.m_bBusy;
  app.m_bBusy = 1;
  const int result = static_cast<int>(dialog.DoModal());
  app.m_bBusy = wasBusy;
  return result;
}
