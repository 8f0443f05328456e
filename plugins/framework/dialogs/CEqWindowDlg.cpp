/*
 * Runs the EQ panel in a window of the plug-in's own: m_commands holds the handlers, this class
 * the window and its place. Every call from the device side first switches to the module state of
 * m_device. ShowPanel and PreTranslate answer -1 until CreatePanel has made the window, while
 * UpdatePanel then does nothing and still succeeds.
 */
#include "CEqWindowDlg.h"

#include <afx/ModuleState.h>
#include <dialog_module_state.h>
#include <win32/controls.h>

CEqWindowDlg::CEqWindowDlg(plugin::PanelDevice& device, UINT templateId)
    : CScrollingDlg(templateId, device.EqWindowPlace()), m_device(device), m_commands(device, false),
      m_templateId(templateId) {}

HRESULT CEqWindowDlg::CreatePanel(HWND parent) {
  AFX_MANAGE_STATE(plugin::ModuleStateOf(m_device));
  if (!m_hWnd) {
    Create(m_templateId, CWnd::FromHandle(parent));
    if (m_hWnd) m_commands.LoadLogo();
  }
  return m_hWnd ? S_OK : -1;
}

HRESULT CEqWindowDlg::ShowPanel(LONG show) {
  AFX_MANAGE_STATE(plugin::ModuleStateOf(m_device));
  if (!m_hWnd) return -1;
  ShowWindow(show ? SW_SHOW : SW_HIDE);
  UpdateWindow();
  // Showing and hiding both hand the keyboard focus to the main window.
  if (HWND main = m_device.PanelMainWindow()) ::SetFocus(main);
  return S_OK;
}

HRESULT CEqWindowDlg::UpdatePanel() {
  AFX_MANAGE_STATE(plugin::ModuleStateOf(m_device));
  if (m_hWnd && !m_commands.EditInProgress()) plugin::RefreshEqPanel(m_hWnd, m_device);
  return S_OK;
}

HRESULT CEqWindowDlg::PreTranslate(MSG* message) {
  AFX_MANAGE_STATE(plugin::ModuleStateOf(m_device));
  if (!m_hWnd || !message || !IsWindowVisible()) return -1;
  // Messages for other windows are declined with -1, so the dialog keys act only within this
  // window and its children.
  if (message->hwnd != m_hWnd && !::IsChild(m_hWnd, message->hwnd)) return -1;
  return ::IsDialogMessageA(m_hWnd, message) ? S_OK : -1;
}

BOOL CEqWindowDlg::OnInitDialog() {
  CScrollingDlg::OnInitDialog();
  // The panel's handlers reach the controls through this window, so it is set before the first
  // refresh writes them.
  m_commands.SetPanelWindow(m_hWnd);
  InitScrolling();
  UpdatePanel();
  return TRUE;
}

BOOL CEqWindowDlg::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (m_commands.RouteCommand(id, code, extra, handlerInfo)) return TRUE;
  return CScrollingDlg::OnCmdMsg(id, code, extra, handlerInfo);
}

void CEqWindowDlg::PlaceFirstTime() { PlaceAtWorkAreaCorner(); }

void CEqWindowDlg::OnOK() {
  // The field being typed loses the focus and applies its value.
  SetFocus();
}

void CEqWindowDlg::OnCancel() { LeaveExternalDeviceMode(m_device.PanelMainWindow()); }
