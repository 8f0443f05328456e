// The device's side of the System Control window: the pages refreshed after each reply.
#include "CMyeq.h"
#include "biamp_system_control.h"

using namespace biamp;

void CMyeq::UpdateSystemControl() {
  if (CSystemControlDlg* window = m_systemControl.Get()) window->RefreshPages();
}
