// Menus: making, changing and reading them.
#include "menu_internal.h"

#include <win32/kernel.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace w32c {
namespace {

// Guards the set of live menus while a handle is registered, looked up or removed.
std::recursive_mutex &MenusMutex() {
  static std::recursive_mutex m;
  return m;
}
std::set<Menu *> &Menus() {
  // Allocated once and never freed, so the set outlives the destruction of other statics at exit.
  static auto *s = new std::set<Menu *>;
  return *s;
}

// The handle is the address of the Menu itself. It must be in the set before it is handed out,
// because MenuOf accepts no other values.
HMENU Make(bool popup) {
  auto *m = new Menu;
  m->popup = popup;
  std::lock_guard<std::recursive_mutex> lock(MenusMutex());
  Menus().insert(m);
  return reinterpret_cast<HMENU>(m);
}

// The item as the flags of the older calls describe it.
MenuItem FromFlags(UINT flags, UINT_PTR idOrPopup, LPCSTR item) {
  // `item` is read according to the flags: a bitmap handle with MF_BITMAP, caller data with
  // MF_OWNERDRAW, otherwise text. MF_BITMAP wins if both are set, and a separator takes no text.
  MenuItem it;
  if (flags & MF_SEPARATOR) it.type |= MFT_SEPARATOR;
  if (flags & MF_BITMAP) {
    it.type |= MFT_BITMAP;
    it.bitmap = reinterpret_cast<HBITMAP>(const_cast<char *>(item));
  } else if (flags & MF_OWNERDRAW) {
    it.type |= MFT_OWNERDRAW;
    it.data = reinterpret_cast<ULONG_PTR>(item);
  } else if (item && !(flags & MF_SEPARATOR)) {
    it.text = item;
  }
  if (flags & MF_MENUBREAK) it.type |= MFT_MENUBREAK;
  if (flags & MF_MENUBARBREAK) it.type |= MFT_MENUBARBREAK;
  if (flags & MF_RIGHTJUSTIFY) it.type |= MFT_RIGHTJUSTIFY;
  // Disabled and greyed are not kept apart: either flag sets MFS_GRAYED, the bits
  // MenuItem::disabled tests.
  if (flags & (MF_GRAYED | MF_DISABLED)) it.state |= MFS_GRAYED;
  if (flags & MF_CHECKED) it.state |= MFS_CHECKED;
  if (flags & MF_POPUP) {
    it.sub = reinterpret_cast<HMENU>(idOrPopup);
    // A popup item's id is the low 32 bits of its submenu handle.
    it.id = static_cast<UINT>(idOrPopup);
  } else {
    it.id = static_cast<UINT>(idOrPopup);
  }
  return it;
}

// The position an insertion names: before the item (by command or position), or the end.
int InsertPosition(Menu *m, HMENU menu, UINT position, UINT flags) {
  // Tested before MF_BYPOSITION because AppendMenuA passes both. Cast to int the value is -1, and
  // the minimum below would choose -1 instead of the end.
  if (position == 0xFFFFFFFF) return static_cast<int>(m->items.size());
  // A position past the end appends: 9 in a menu of 3 items gives 3.
  if (flags & MF_BYPOSITION) return std::min<int>(static_cast<int>(position), static_cast<int>(m->items.size()));
  HMENU owner = nullptr;
  int at = -1;
  // The search also enters submenus, where `at` would index another menu's items. Such a match is
  // not used and the item goes to the end of this menu.
  if (FindItem(menu, position, MF_BYCOMMAND, &owner, &at) && owner == menu) return at;
  return static_cast<int>(m->items.size());
}

// Recurses through DestroyMenu, which ignores handles no longer in the set, so a submenu shared by
// two items is freed once.
void DestroyTree(Menu *m) {
  for (MenuItem &it : m->items)
    if (it.sub) DestroyMenu(it.sub);
}

}  // namespace

// The handle is only compared with the set, never dereferenced, so null or an arbitrary value
// gives nullptr. The pointer returned is good until DestroyMenu frees that menu.
Menu *MenuOf(HMENU menu) {
  std::lock_guard<std::recursive_mutex> lock(MenusMutex());
  Menu *m = reinterpret_cast<Menu *>(menu);
  return Menus().count(m) ? m : nullptr;
}

// The result points into the owner's item vector, so inserting or erasing there invalidates it.
// `owner` and `position` are written only on success. Without MF_BYPOSITION the search is by
// command, depth first, and the first of several equal ids wins.
MenuItem *FindItem(HMENU menu, UINT item, UINT flags, HMENU *owner, int *position) {
  Menu *m = MenuOf(menu);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = menu;
    if (position) *position = static_cast<int>(item);
    return &m->items[item];
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem &it = m->items[i];
    // An item with a submenu never matches by its own id; the search goes through its submenu and
    // then on to the next item.
    if (it.sub) {
      if (MenuItem *found = FindItem(it.sub, item, flags, owner, position)) return found;
      continue;
    }
    if (it.id == item && !it.separator()) {
      if (owner) *owner = menu;
      if (position) *position = static_cast<int>(i);
      return &it;
    }
  }
  return nullptr;
}

}  // namespace w32c

using namespace w32c;

HMENU CreateMenu() { return Make(false); }
HMENU CreatePopupMenu() { return Make(true); }

BOOL IsMenu(HMENU menu) { return MenuOf(menu) != nullptr; }

BOOL DestroyMenu(HMENU menu) {
  Menu *m = MenuOf(menu);
  if (!m) return FALSE;
  {
    // The menu leaves the set before its submenus are destroyed. If a submenu leads back to this
    // menu, the nested DestroyMenu finds it unregistered and returns, instead of recursing without
    // end or deleting it twice.
    std::lock_guard<std::recursive_mutex> lock(MenusMutex());
    Menus().erase(m);
  }
  DestroyTree(m);
  delete m;
  return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR item) {
  return InsertMenuA(menu, 0xFFFFFFFF, flags | MF_BYPOSITION, idOrPopup, item);
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item) {
  Menu *m = MenuOf(menu);
  if (!m) return FALSE;
  // Checked before anything is inserted, so a bad submenu handle leaves the menu unchanged and the
  // MenuOf call after the insertion cannot return null.
  if ((flags & MF_POPUP) && !MenuOf(reinterpret_cast<HMENU>(idOrPopup))) return FALSE;
  int at = InsertPosition(m, menu, position, flags);
  m->items.insert(m->items.begin() + at, FromFlags(flags, idOrPopup, item));
  if (flags & MF_POPUP) MenuOf(reinterpret_cast<HMENU>(idOrPopup))->popup = true;
  return TRUE;
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item) {
  MenuItem *it = FindItem(menu, position, flags);
  if (!it) return FALSE;
  // Saved before the whole item is overwritten. The old submenu is destroyed unless the new item
  // carries the same handle. State is replaced too: a check mark goes unless `flags` has
  // MF_CHECKED.
  HMENU oldSub = it->sub;
  *it = FromFlags(flags, idOrPopup, item);
  if (oldSub && oldSub != it->sub) DestroyMenu(oldSub);
  return TRUE;
}

// Destroys the item's submenu along with the item, where RemoveMenu leaves the submenu alive for
// its holder to reuse or destroy.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  HMENU owner = nullptr;
  int at = -1;
  MenuItem *it = FindItem(menu, position, flags, &owner, &at);
  if (!it && !(flags & MF_BYPOSITION)) {
    // A popup item is found by its submenu handle as its id.
    Menu *m = MenuOf(menu);
    // FindItem does not match popup items by command, so this menu's own items are compared here
    // by the low 32 bits of their submenu handles. Deeper levels are not tried.
    for (size_t i = 0; m && i < m->items.size(); ++i)
      if (m->items[i].sub && static_cast<UINT>(reinterpret_cast<UINT_PTR>(m->items[i].sub)) == position) {
        owner = menu;
        at = static_cast<int>(i);
        it = &m->items[i];
      }
  }
  if (!it) return FALSE;
  // Submenu and id are copied out first, because the erase invalidates `it`.
  HMENU sub = it->sub;
  const UINT id = it->id;
  Menu *m = MenuOf(owner);
  m->items.erase(m->items.begin() + at);
  if (sub) DestroyMenu(sub);
  SystemMenuItemChanged(owner, id);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  HMENU owner = nullptr;
  int at = -1;
  MenuItem *it = FindItem(menu, position, flags, &owner, &at);
  if (!it) return FALSE;
  // Read before the erase, which invalidates `it`; the id is still needed for the notification.
  const UINT id = it->id;
  Menu *m = MenuOf(owner);
  m->items.erase(m->items.begin() + at);
  SystemMenuItemChanged(owner, id);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  Menu *m = MenuOf(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    // -1 tells a bad handle from an empty menu, which gives 0.
    return -1;
  }
  return static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu *m = MenuOf(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0xFFFFFFFF;
  const MenuItem &it = m->items[static_cast<size_t>(position)];
  // An item with a submenu reports the same value as a bad position.
  return it.sub ? 0xFFFFFFFF : it.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  Menu *m = MenuOf(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  return m->items[static_cast<size_t>(position)].sub;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem *it = FindItem(menu, item, flags);
  if (!it) return 0xFFFFFFFF;
  UINT state = (it->state & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT)) |
               (it->type & (MFT_SEPARATOR | MFT_MENUBREAK | MFT_MENUBARBREAK | MFT_OWNERDRAW | MFT_BITMAP));
  if (it->sub) {
    Menu *sub = MenuOf(it->sub);
    // The submenu's item count sits above the low byte: 3 items give 0x300, and with MF_POPUP
    // 0x310. A submenu handle that names no menu counts as 0 items.
    state |= MF_POPUP | ((sub ? static_cast<UINT>(sub->items.size()) : 0u) << 8);
  }
  return state;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int size, UINT flags) {
  MenuItem *it = FindItem(menu, item, flags);
  if (!it) {
    if (text && size > 0) text[0] = 0;
    return 0;
  }
  int n = static_cast<int>(it->text.size());
  // Without a buffer the full length is returned, so a caller can size one.
  if (!text || size <= 0) return n;
  // Keeps room for the terminator: 10 characters into a buffer of 5 copies 4 and returns 4.
  n = std::min(n, size - 1);
  std::copy_n(it->text.data(), n, text);
  text[n] = 0;
  return n;
}

// `check` carries both the lookup mode and the new state. Returns the previous state, or
// 0xFFFFFFFF when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuItem *it = FindItem(menu, item, check);
  if (!it) return 0xFFFFFFFF;
  DWORD old = (it->state & MFS_CHECKED) ? MF_CHECKED : MF_UNCHECKED;
  if (check & MF_CHECKED) it->state |= MFS_CHECKED;
  else it->state &= ~MFS_CHECKED;
  return old;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  bool found = false;
  if (flags & MF_BYPOSITION) {
    Menu *m = MenuOf(menu);
    // The whole range is checked before any item changes; an empty menu fails here too.
    if (!m || first > last || last >= m->items.size()) return FALSE;
    for (UINT i = first; i <= last; ++i) {
      MenuItem &it = m->items[i];
      if (i == check) {
        it.state |= MFS_CHECKED;
        it.type |= MFT_RADIOCHECK;
        found = true;
      } else {
        // MFT_RADIOCHECK stays on the item. It only picks the shape of a mark, and DrawPopup draws
        // none without MFS_CHECKED.
        it.state &= ~MFS_CHECKED;
      }
    }
    return found;
  }
  for (UINT id = first; id <= last; ++id) {
    MenuItem *it = FindItem(menu, id, MF_BYCOMMAND);
    // Ids in the range that no item has are skipped, so gaps are allowed.
    if (!it) continue;
    if (id == check) {
      it->state |= MFS_CHECKED;
      it->type |= MFT_RADIOCHECK;
      found = true;
    } else {
      it->state &= ~MFS_CHECKED;
    }
  }
  return found;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  HMENU owner = nullptr;
  MenuItem *it = FindItem(menu, item, enable, &owner);
  if (!it) return -1;
  BOOL old = (it->state & MFS_GRAYED) ? (it->state & MFS_GRAYED) : MF_ENABLED;
  if (enable & (MF_GRAYED | MF_DISABLED)) it->state |= MFS_GRAYED;
  else it->state &= ~MFS_GRAYED;
  // Notifies only on a real change: greying an enabled item compares 3 with 0 and notifies,
  // greying it again compares 3 with 3 and does not.
  if ((it->state & MFS_GRAYED) != static_cast<UINT>(old == MF_ENABLED ? 0 : old)) SystemMenuItemChanged(owner, it->id);
  return old;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  Menu *m = MenuOf(menu);
  if (!m) return FALSE;
  // Cleared before the lookup, so 0xFFFFFFFF just removes the default, and a failed lookup leaves
  // this menu's items without one.
  for (MenuItem &it : m->items) it.state &= ~MFS_DEFAULT;
  if (item == 0xFFFFFFFF) return TRUE;
  MenuItem *it = FindItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it) return FALSE;
  it->state |= MFS_DEFAULT;
  return TRUE;
}

BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  Menu *m = MenuOf(menu);
  if (!m || !info) return FALSE;
  MenuItem it;
  // Must come before the text, whose condition reads the type set here. Fields not named in fMask
  // keep the MenuItem defaults.
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) it.type = info->fType;
  if ((info->fMask & (MIIM_TYPE | MIIM_STRING)) && info->dwTypeData && !(it.type & (MFT_SEPARATOR | MFT_BITMAP)))
    it.text = info->dwTypeData;
  if (info->fMask & MIIM_STATE) it.state = info->fState;
  if (info->fMask & MIIM_ID) it.id = info->wID;
  if (info->fMask & MIIM_SUBMENU) it.sub = info->hSubMenu;
  if (info->fMask & MIIM_DATA) it.data = info->dwItemData;
  if (info->fMask & MIIM_BITMAP) it.bitmap = info->hbmpItem;
  int at = InsertPosition(m, menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  m->items.insert(m->items.begin() + at, it);
  return TRUE;
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
  MenuItem *it = FindItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it || !info) return FALSE;
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = it->type;
  if (info->fMask & MIIM_STATE) info->fState = it->state;
  if (info->fMask & MIIM_ID) info->wID = it->id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it->sub;
  if (info->fMask & MIIM_DATA) info->dwItemData = it->data;
  if (info->fMask & MIIM_BITMAP) info->hbmpItem = it->bitmap;
  if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
    // cch is the buffer size on entry and the full text length on return. With cch 5, "Options" is
    // copied as "Opti" and cch becomes 7. Testing for 0 keeps cch - 1 from wrapping.
    if (info->dwTypeData && info->cch > 0) {
      UINT n = std::min<UINT>(info->cch - 1, static_cast<UINT>(it->text.size()));
      std::copy_n(it->text.data(), n, info->dwTypeData);
      info->dwTypeData[n] = 0;
    }
    info->cch = static_cast<UINT>(it->text.size());
  }
  return TRUE;
}

// Changes only the fields fMask names, unlike ModifyMenuA, which rebuilds the item. Type and state
// are replaced whole, not merged with the old bits.
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  MenuItem *it = FindItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it || !info) return FALSE;
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) it->type = info->fType;
  if ((info->fMask & (MIIM_TYPE | MIIM_STRING)) && info->dwTypeData) it->text = info->dwTypeData;
  if (info->fMask & MIIM_STATE) it->state = info->fState;
  if (info->fMask & MIIM_ID) it->id = info->wID;
  if (info->fMask & MIIM_SUBMENU) it->sub = info->hSubMenu;
  if (info->fMask & MIIM_DATA) it->data = info->dwItemData;
  if (info->fMask & MIIM_BITMAP) it->bitmap = info->hbmpItem;
  return TRUE;
}

