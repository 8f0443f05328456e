// The device's side of its System Control window: opening, focusing and
// closing it, and refreshing its pages from the model.
#include <afx/ModuleState.h>
#include <tqlog.h>

#include "CMyeq.h"
#include "symetrix_system_control.h"

using namespace symetrix;

void CMyeq::RefreshSystemControl() {
  if (CSystemControlDlg* window = m_systemControl.Get()) window->RefreshPages();
}

