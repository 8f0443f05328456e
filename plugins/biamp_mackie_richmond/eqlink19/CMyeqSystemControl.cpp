// The device's side of the System Control window: opening, closing, the
// pages refreshed after each reply, and the window's dialog keys.
#include <afx/ModuleState.h>
#include <tqlog.h>

#include "CMyeq.h"
#include "biamp_system_control.h"

using namespace biamp;

HRESULT CMyeq::OpenSystemControl() {
  // MFC looks up resources and windows through the current module state. This switches it to the
  // DLL's own until the function returns, so the dialog template is found here and not in the host
  // program.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const HRESULT result = m_systemControl.Open([this] { return new CSystemControlDlg(*this); },
                                              [this](CSystemControlDlg& dialog) { return dialog.CreateOver(m_mainWindow); });
  if (result != S_OK) _log(1, "CMyeq::OpenSystemControl: the window could not be created\n");
  return result;
}

HRESULT CMyeq::CloseSystemControl() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return m_systemControl.Close();
}

HRESULT CMyeq::IsSystemControlOpen() { return m_systemControl.IsOpen(); }

void CMyeq::UpdateSystemControl() {
  // Replies also arrive while the window is closed. Get then yields null and nothing is refreshed.
  if (CSystemControlDlg* window = m_systemControl.Get()) window->RefreshPages();
}

HRESULT CMyeq::PreTranslateMessage(MSG* message) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The panels get the key first, and a key they take goes no further, so it cannot act twice.
  if (m_panels.TakeDialogKey(message)) return S_OK;
  return m_systemControl.PreTranslate(message);
}
