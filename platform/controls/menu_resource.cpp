// Menus from MENU and MENUEX resources.
#include "menu_internal.h"
#include "resource_reader.h"

#include <win32/kernel.h>
#include <win32/resources.h>

namespace w32c {
namespace {

// Items of a MENU template until the one marked MF_END.
bool ReadItems(ResourceReader &r, HMENU menu, int depth) {
  // The top menu is depth 0, so depth 32 is still read and 33 fails the whole template, which
  // bounds the recursion.
  if (depth > 32) return false;
  for (;;) {
    WORD flags = r.read<WORD>();
    if (!r.ok()) return false;
    // A popup entry has no id word: its text follows the flags at once, then its children up to
    // their own MF_END.
    if (flags & MF_POPUP) {
      std::string text = r.text();
      HMENU sub = CreatePopupMenu();
      if (!ReadItems(r, sub, depth + 1)) {
        // Not yet attached to the parent, so destroying the parent would not free it.
        DestroyMenu(sub);
        return false;
      }
      AppendMenuA(menu, (flags & ~(MF_END | MF_POPUP)) | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub),
                  text.c_str());
    } else {
      WORD id = r.read<WORD>();
      std::string text = r.text();
      if (!r.ok()) return false;
      // MF_END shares its bit with MF_HILITE, so leaving it in would highlight the last item.
      UINT f = flags & ~MF_END;
      if (id == 0 && text.empty()) f |= MF_SEPARATOR;
      AppendMenuA(menu, f, id, text.c_str());
    }
    // Tests this item's own flags, so a popup that is last in its menu ends that menu after its
    // children are read.
    if (flags & MF_END) return true;
  }
}

bool ReadExItems(ResourceReader &r, HMENU menu, int depth) {
  if (depth > 32) return false;
  for (;;) {
    // The fixed fields take 4+4+4+2 = 14 bytes and the text varies, so an item can end off a DWORD
    // boundary.
    r.alignDword();
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    DWORD type = r.read<DWORD>();
    DWORD state = r.read<DWORD>();
    UINT id = r.read<UINT>();
    WORD resInfo = r.read<WORD>();
    std::string text = r.text();
    if (!r.ok()) return false;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
    info.fType = type;
    info.fState = state;
    info.wID = id;
    // Borrowed from text, which lives until the insert below.
    info.dwTypeData = text.data();
    if (resInfo & 0x01) {
      r.alignDword();
      // Present only on submenu items; read to reach the first child.
      r.read<DWORD>();  // help id
      HMENU sub = CreatePopupMenu();
      if (!ReadExItems(r, sub, depth + 1)) {
        DestroyMenu(sub);
        return false;
      }
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = sub;
    }
    // Position -1 appends, keeping template order.
    InsertMenuItemA(menu, 0xFFFFFFFF, TRUE, &info);
    if (resInfo & 0x80) return true;
  }
}

}  // namespace

HMENU ParseMenuTemplate(const void *data, size_t size) {
  ResourceReader r(static_cast<const BYTE *>(data), size);
  WORD version = r.read<WORD>();
  WORD offset = r.read<WORD>();
  HMENU menu = CreateMenu();
  bool ok;
  if (version == 1) {
    // Counted from after the two header words: offset 4 starts the items at byte 8.
    r.skip(offset);
    ok = ReadExItems(r, menu, 0);
  } else {
    r.skip(offset);
    ok = ReadItems(r, menu, 0);
  }
  if (!ok) {
    // Also frees the submenus already attached.
    DestroyMenu(menu);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return menu;
}

}  // namespace w32c

HMENU LoadMenuIndirectA(const void *tmpl) { return tmpl ? w32c::ParseMenuTemplate(tmpl, 0) : nullptr; }

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
  HRSRC res = FindResource(instance, name, RT_MENU);
  if (!res) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const void *data = LockResource(LoadResource(instance, res));
  DWORD size = SizeofResource(instance, res);
  if (!data || size == 0) {  // a size of 0 would read as "size unknown"
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return w32c::ParseMenuTemplate(data, size);
}
