// CMenu: a menu. The object destroys a menu it owns when it is destroyed
// (DestroyMenu); FromHandle gives a temporary object for any other menu.
#pragma once

#include <afx/CObject.h>
#include <afx/CString.h>
#include <win32/controls.h>

// Wraps an HMENU in m_hMenu: the creators attach a new menu, and the item calls pass that handle
// to the Win32 menu functions. Where a call takes flags, MF_BYPOSITION makes the item argument a
// zero-based index; otherwise it is a command id. Changes to a window's menu bar show only after
// DrawMenuBar.
class CWnd;

class W32_API CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)
public:
  CMenu() = default;
  ~CMenu() override;
  // Two objects holding one handle would both destroy the menu.
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }

  static CMenu* FromHandle(HMENU menu);
  static void DeleteTempMap();
  BOOL Attach(HMENU menu);
  HMENU Detach();

  BOOL CreateMenu() { return Attach(::CreateMenu()); }
  BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
  BOOL LoadMenu(LPCTSTR name);  // from the current resource module
  // The id travels inside the pointer value, so LoadMenu(LPCTSTR) serves both names and ids.
  BOOL LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCE(id)); }
  BOOL DestroyMenu();

  // With MF_POPUP, idOrPopup is a submenu's HMENU. That submenu is then destroyed along with this
  // menu, so a CMenu that made it should Detach it.
  BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr) {
    return ::AppendMenuA(m_hMenu, flags, idOrPopup, text);
  }
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr) {
    return ::InsertMenuA(m_hMenu, position, flags, idOrPopup, text);
  }
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr) {
    return ::ModifyMenuA(m_hMenu, position, flags, idOrPopup, text);
  }
  // Also destroys the submenu the item opens, if there is one.
  BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
  // Leaves the item's submenu alive, so it can be used again; whoever holds its handle must
  // destroy it.
  BOOL RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
  // A failure is -1 from Win32, which becomes 0xFFFFFFFF here, so check before using it as a loop
  // bound.
  UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
  // An item that opens a submenu has no command id and gives 0xFFFFFFFF; a separator gives 0.
  UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
  UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
  int GetMenuString(UINT item, LPTSTR text, int size, UINT flags) const {
    return ::GetMenuStringA(m_hMenu, item, text, size, flags);
  }
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
  UINT CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
  UINT EnableMenuItem(UINT item, UINT enable);
  // Checks item and clears the others from first to last; all three are ids or all are positions,
  // as flags says.
  BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags) {
    return ::CheckMenuRadioItem(m_hMenu, first, last, item, flags);
  }
  BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE) { return ::SetMenuDefaultItem(m_hMenu, item, byPosition); }
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
};
