/*
 * Builds a control bar from a dialog template, found in the resources or given in memory. Both
 * ways of creation meet in CreateFromTemplate, which makes the dialog window, adds contained
 * controls, takes the bar's size from the template and joins the frame. The object reaches its new
 * window through a pending pointer kept per thread, which BarDialogProc picks up.
 */
#include "DialogControlItems.h"

#include <afx/AfxOle.h>
#include <afx/CDialogBar.h>
#include <afx/CFrameWnd.h>
#include <afx/ModuleState.h>
#include <win32/resources.h>

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace {
thread_local CDialogBar* t_pendingBar = nullptr;

INT_PTR CALLBACK BarDialogProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  // The first message to the new window binds it to the waiting object. Clearing the pointer first
  // keeps windows created meanwhile from taking the same object.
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
  HINSTANCE instance = AfxGetResourceHandle();
  HRSRC found = ::FindResource(instance, templateName, RT_DIALOG);
  if (found == nullptr) {
    // The instance must follow the module where the template was found, as loading and sizing use
    // it too.
    instance = AfxGetInstanceHandle();
    found = ::FindResource(instance, templateName, RT_DIALOG);
  }
  HGLOBAL loaded = found ? ::LoadResource(instance, found) : nullptr;
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  // An empty template is no template: it would be read without bound.
  if (data == nullptr || ::SizeofResource(instance, found) == 0) return FALSE;
  return CreateFromTemplate(parent, instance, data, templateName, style, id);
}

BOOL CDialogBar::CreateIndirect(CWnd* parent, const void* dialogTemplate, UINT style, UINT id) {
  return dialogTemplate != nullptr &&
         CreateFromTemplate(parent, AfxGetInstanceHandle(), dialogTemplate, nullptr, style, id);
}

// templateName names the template's initialisation data; NULL for a template in memory, which has none.
BOOL CDialogBar::CreateFromTemplate(CWnd* parent, HINSTANCE instance, const void* data, LPCTSTR templateName,
                                    UINT style, UINT id) {
  m_dwStyle = style & CBRS_ALL;
  // Items naming a class id are contained controls, made here once the bar exists.
  std::vector<afx_internal::ControlItem> controls;
  // Must outlive the creation call below, because data may point into it.
  std::vector<BYTE> filtered;
  if (AfxIsControlContainerEnabled() && afx_internal::SplitControlItems(data, &controls, &filtered) &&
      !filtered.empty())
    data = filtered.data();
  CDialogBar* outer = t_pendingBar;
  t_pendingBar = this;
  HWND hwnd = ::CreateDialogIndirectParamA(instance, static_cast<LPCDLGTEMPLATE>(data), AfxSafeHwnd(parent),
                                           BarDialogProc, 0);
  // Still pending means that no message bound the bar, so the earlier pointer returns and a later
  // dialog cannot pick up this object.
  if (t_pendingBar == this) t_pendingBar = outer;
  if (hwnd == nullptr || m_hWnd != hwnd) return FALSE;
  // A bar missing its contained controls is not kept: the window goes and creation fails.
  if (!controls.empty() && !afx_internal::CreateControlItems(m_hWnd, controls, instance, templateName)) {
    DestroyWindow();
    return FALSE;
  }
  // The template's size is the bar's size on its edge.
  CRect rect;
  GetWindowRect(&rect);
  // Set before the bar joins the frame, since CalcFixedLayout starts from this size.
  m_sizeDefault = rect.Size();
  ModifyStyle(0, WS_CLIPSIBLINGS);
  SetDlgCtrlID(static_cast<int>(id));
  // Needs the list and combo box windows to exist already.
  if (templateName != nullptr) W32ExecuteDlgInit(m_hWnd, instance, templateName);  // strings of lists and combo boxes
  AttachToFrame(parent);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // Laid out again now that the bar is visible.
  if (CFrameWnd* frame = GetDockingFrame()) frame->RecalcLayout();
  return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL stretch, BOOL horz) { return CControlBar::CalcFixedLayout(stretch, horz); }

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  UpdateDialogControls(target, disableIfNoHandler);
}
