// The device's side of its System Control window: opening, focusing and
// closing it, its dialog keys, and its refresh after each reply.
#include <afx/ModuleState.h>
#include <tqlog.h>

#include "CMyeq.h"
#include "sabine_system_control.h"

using namespace sabine;

void CMyeq::RefreshSystemControl() {
  if (CSystemControlDlg* window = m_systemControl.Get()) window->RefreshPages();
}

void CMyeq::RequestConfiguration() {
  m_configFromPanel = true;
  if (m_host) m_host->ConfigureDevice(m_cookie);
}
