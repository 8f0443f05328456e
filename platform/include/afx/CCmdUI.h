// CCmdUI: one user-interface item (menu item, bar button, control) in the
// update pass: an ON_UPDATE_COMMAND_UI handler sets its state through it.
//
// Enable, SetCheck, SetRadio and SetText are virtual: an item kind with its
// own way of showing state overrides them. The base class records that the
// state was set and applies it to the menu item (m_pMenu, m_nIndex) or the
// window (m_pOther) through the effects the menu and window classes install.
#pragma once

#include <afx/CCmdTarget.h>

class CMenu;

class W32_API CCmdUI {
public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;

  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);   // 0 clear, 1 checked, 2 indeterminate
  virtual void SetRadio(BOOL on = TRUE);
  virtual void SetText(LPCTSTR text);
  // A handler calls this to let the item's command go on to the next target.
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Offers the item to target's update handlers. With disableIfNoHandler an
  // item whose update handler did not enable or disable it is enabled exactly
  // when some handler would take its command. Ids 0 and 0xFFFF are not
  // updated. Returns whether an update handler took the item.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;           // the item's position in its menu
  CMenu* m_pMenu = nullptr;    // the menu, for a menu item
  CMenu* m_pSubMenu = nullptr; // the popup, when the item opens one
  CMenu* m_pParentMenu = nullptr;
  CWnd* m_pOther = nullptr;    // the window, for anything but a menu item
  UINT m_nIndexMax = 0;        // the number of items of the menu
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
};

// How the base CCmdUI shows state on menu items and windows; installed by the
// menu and window classes. Any member may be null.
struct AFX_CMDUI_EFFECTS {
  void (*pfnEnable)(CCmdUI* item, BOOL on);
  void (*pfnSetCheck)(CCmdUI* item, int check);
  void (*pfnSetRadio)(CCmdUI* item, BOOL on);
  void (*pfnSetText)(CCmdUI* item, LPCTSTR text);
};
W32_API void AfxSetCmdUIEffects(const AFX_CMDUI_EFFECTS* effects);  // null removes them
