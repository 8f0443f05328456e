// The device's side of its System Control window: opening, focusing and
// closing it, its dialog keys, and its refresh after the processor answered.
#include <afx/ModuleState.h>
#include <tqlog.h>

#include "CMyeq.h"
#include "eaw_system_control.h"

using namespace eaw;

void CMyeq::RefreshSystemControl() {
  if (CSystemControlDlg* window = m_systemControl.Get()) window->RefreshPages();
}
