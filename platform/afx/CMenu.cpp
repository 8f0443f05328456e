/*
 * Wraps menu handles as objects, with a map per thread from handle to wrapper. An attached wrapper
 * owns its menu and destroys it in its destructor, while the temporary ones made by FromHandle
 * only borrow theirs.
 */
#include <afx/CMenu.h>
#include <afx/CWnd.h>
#include <afx/ModuleState.h>

#include "HandleMap.h"

#include <vector>

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
thread_local afx_internal::HandleMap<HMENU, CMenu> t_menus([](CMenu* temp) { temp->m_hMenu = nullptr; });
}

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU menu) {
  return t_menus.FromHandle(menu, [menu] {
    CMenu* temp = new CMenu;
    temp->m_hMenu = menu;
    return temp;
  });
}

void CMenu::DeleteTempMap() {
  t_menus.DeleteTemp();
}

BOOL CMenu::Attach(HMENU menu) {
  if (menu == nullptr || m_hMenu != nullptr || t_menus.LookupPermanent(menu) != nullptr) return FALSE;
  t_menus.SetPermanent(menu, this);
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  if (menu != nullptr && t_menus.LookupPermanent(menu) == this) t_menus.RemovePermanent(menu);
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::LoadMenu(LPCTSTR name) { return Attach(::LoadMenuA(AfxGetResourceHandle(), name)); }

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == nullptr) return FALSE;
  return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  int length = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
  // The first call gives the length without the terminator, so one byte is added: a text of 4
  // characters needs 5. A failed or empty lookup still leaves one zero byte, which reads as an
  // empty string.
  std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  int got = ::GetMenuStringA(m_hMenu, item, buffer.data(), static_cast<int>(buffer.size()), flags);
  text = buffer.data();
  return got;
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
  UINT before = ::GetMenuState(m_hMenu, item, enable & MF_BYPOSITION);
  // A missing item gives -1, which must leave here, before the mask below would turn it into
  // MF_GRAYED | MF_DISABLED.
  if (before == static_cast<UINT>(-1)) return before;
  ::EnableMenuItem(m_hMenu, item, enable);
  return before & (MF_GRAYED | MF_DISABLED);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, AfxSafeHwnd(owner), rect);
}
