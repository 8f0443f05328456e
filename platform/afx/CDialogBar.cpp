#include <afx/CDialog.h>
#include <afx/CDialogBar.h>
#include <afx/CFrameWnd.h>
#include <afx/ModuleState.h>
#include <win32/resources.h>

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace {
thread_local CDialogBar* t_pendingBar = nullptr;

INT_PTR CALLBACK BarDialogProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (CWnd::FromHandlePermanent(hwnd) == nullptr && t_pendingBar != nullptr) {
    CDialogBar* bar = t_pendingBar;
    t_pendingBar = nullptr;
    bar->SubclassWindow(hwnd);
  }
  (void)message;
  return FALSE;
}
}  // namespace

BOOL CDialogBar::Create(CWnd* parent, LPCTSTR templateName, UINT style, UINT id) {
  m_dwStyle = style & CBRS_ALL;
  HINSTANCE instance = AfxGetResourceHandle();
  HRSRC found = ::FindResource(instance, templateName, RT_DIALOG);
  if (found == nullptr) {
    instance = AfxGetInstanceHandle();
    found = ::FindResource(instance, templateName, RT_DIALOG);
  }
  HGLOBAL loaded = found ? ::LoadResource(instance, found) : nullptr;
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (data == nullptr) return FALSE;
  // Items naming a class id are the control site's to make, after the bar exists.
  const AFX_DIALOG_CONTROL_SITE* site = AfxGetDialogControlSite();
  std::vector<BYTE> filtered;
  void* siteState = nullptr;
  if (site && site->pfnPreCreateDialog && site->pfnPreCreateDialog(this, data, &filtered, &siteState) &&
      !filtered.empty())
    data = filtered.data();
  CDialogBar* outer = t_pendingBar;
  t_pendingBar = this;
  HWND hwnd = ::CreateDialogIndirectParamA(instance, static_cast<LPCDLGTEMPLATE>(data), AfxSafeHwnd(parent),
                                           BarDialogProc, 0);
  if (t_pendingBar == this) t_pendingBar = outer;
  // A control that cannot be made is missing from the bar; the bar itself stands.
  if (hwnd != nullptr && m_hWnd == hwnd && siteState && site->pfnCreateDialogControls)
    site->pfnCreateDialogControls(this, siteState);
  if (site && site->pfnPostCreateDialog) site->pfnPostCreateDialog(this, siteState);
  if (hwnd == nullptr || m_hWnd != hwnd) return FALSE;
  // The template's size is the bar's size on its edge.
  CRect rect;
  GetWindowRect(&rect);
  m_sizeDefault = rect.Size();
  ModifyStyle(0, WS_CLIPSIBLINGS);
  SetDlgCtrlID(static_cast<int>(id));
  ExecuteDlgInit(templateName);
  AttachToFrame(parent);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (CFrameWnd* frame = GetDockingFrame()) frame->RecalcLayout();
  return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL stretch, BOOL horz) { return CControlBar::CalcFixedLayout(stretch, horz); }

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  UpdateDialogControls(target, disableIfNoHandler);
}
