// How an update handler's CCmdUI calls show on menu items and windows, and the
// window and DC maps the message dispatcher uses. Installed when the library
// is loaded.
#include <afx/CCmdUI.h>
#include <afx/CDC.h>
#include <afx/CMenu.h>
#include <afx/CWnd.h>

namespace {

bool IsButton(CWnd* wnd) {
  return (::SendMessageA(wnd->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0;
}

void Enable(CCmdUI* item, BOOL on) {
  if (item->m_pMenu != nullptr) {
    if (item->m_pSubMenu != nullptr) return;  // a popup's own item is left as it is
    ::EnableMenuItem(item->m_pMenu->m_hMenu, item->m_nIndex,
                     MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    return;
  }
  CWnd* wnd = item->m_pOther;
  if (wnd == nullptr || wnd->m_hWnd == nullptr) return;
  // A control losing its enabled state while it has the focus hands the focus on first.
  if (!on && ::GetFocus() == wnd->m_hWnd) {
    HWND parent = ::GetParent(wnd->m_hWnd);
    if (parent) ::SendMessageA(parent, WM_NEXTDLGCTL, 0, FALSE);
  }
  ::EnableWindow(wnd->m_hWnd, on);
}

void SetCheck(CCmdUI* item, int check) {
  if (item->m_pMenu != nullptr) {
    if (item->m_pSubMenu != nullptr) return;
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    ::GetMenuItemInfoA(item->m_pMenu->m_hMenu, item->m_nIndex, TRUE, &info);
    info.fType &= ~MFT_RADIOCHECK;
    info.fMask = MIIM_FTYPE;
    ::SetMenuItemInfoA(item->m_pMenu->m_hMenu, item->m_nIndex, TRUE, &info);
    ::CheckMenuItem(item->m_pMenu->m_hMenu, item->m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    return;
  }
  CWnd* wnd = item->m_pOther;
  if (wnd == nullptr || wnd->m_hWnd == nullptr || !IsButton(wnd)) return;
  ::SendMessageA(wnd->m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

void SetRadio(CCmdUI* item, BOOL on) {
  if (item->m_pMenu != nullptr) {
    if (item->m_pSubMenu != nullptr) return;
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    ::GetMenuItemInfoA(item->m_pMenu->m_hMenu, item->m_nIndex, TRUE, &info);
    info.fType |= MFT_RADIOCHECK;
    info.fState = on ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
    ::SetMenuItemInfoA(item->m_pMenu->m_hMenu, item->m_nIndex, TRUE, &info);
    return;
  }
  SetCheck(item, on ? 1 : 0);
}

void SetText(CCmdUI* item, LPCTSTR text) {
  if (text == nullptr) return;
  if (item->m_pMenu != nullptr) {
    if (item->m_pSubMenu != nullptr) return;
    UINT state = ::GetMenuState(item->m_pMenu->m_hMenu, item->m_nIndex, MF_BYPOSITION);
    state &= ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | 0xFF00);
    ::ModifyMenuA(item->m_pMenu->m_hMenu, item->m_nIndex, MF_BYPOSITION | MF_STRING | state, item->m_nID, text);
    return;
  }
  CWnd* wnd = item->m_pOther;
  if (wnd == nullptr || wnd->m_hWnd == nullptr) return;
  CString current;
  wnd->GetWindowText(current);
  if (current != text) wnd->SetWindowText(text);
}

const AFX_CMDUI_EFFECTS kEffects = {Enable, SetCheck, SetRadio, SetText};
const AFX_HANDLE_MAPS kMaps = {&CWnd::FromHandle, &CDC::FromHandle};

struct Installer {
  Installer() {
    AfxSetCmdUIEffects(&kEffects);
    AfxSetHandleMaps(&kMaps);
  }
} installer;

}  // namespace
