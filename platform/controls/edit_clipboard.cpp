// The edit control's clipboard text and shortcut menu.
#include "edit_clipboard.h"

#include <win32/clipboard.h>
#include <win32/controls.h>
#include <win32/kernel.h>
#include <win32/window_text.h>

#include <cstring>

namespace w32c {

// Moves text between a control and the system clipboard as CF_TEXT, and runs the edit's shortcut
// menu. Both clipboard functions close the clipboard on each path where they managed to open it.
// The menu only reports the command picked; carrying it out is left to the caller.
bool PutClipboardText(HWND owner, const std::string &text) {
  const std::string utf8 = W32Utf8FromText(text.data(), text.size());
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, utf8.size() + 1);
  if (!block) return false;
  std::memcpy(GlobalLock(block), utf8.c_str(), utf8.size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  // Once SetClipboardData succeeds the system owns the block, so it is freed here only on failure.
  const bool put = SetClipboardData(CF_TEXT, block) != nullptr;
  if (!put) GlobalFree(block);
  CloseClipboard();
  return put;
}

bool TakeClipboardText(HWND owner, std::string *text) {
  if (!OpenClipboard(owner)) return false;
  HANDLE block = GetClipboardData(CF_TEXT);
  const char *p = block ? static_cast<const char *>(GlobalLock(block)) : nullptr;
  if (p) {
    // The scan is bounded by the block's size, so data without a closing zero is not read past its
    // end.
    text->assign(p, strnlen(p, GlobalSize(block)));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return p != nullptr;
}

UINT TrackEditMenu(HWND edit, POINT at, const EditMenuState &s) {
  if (at.x == -1 && at.y == -1) {
    RECT r;
    GetWindowRect(edit, &r);
    at = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  HMENU menu = CreatePopupMenu();
  auto add = [menu](bool enabled, UINT id, const char *text) {
    AppendMenuA(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, text);
  };
  add(s.canUndo, WM_UNDO, "&Undo");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  add(s.canCut, WM_CUT, "Cu&t");
  add(s.canCopy, WM_COPY, "&Copy");
  add(s.canPaste, WM_PASTE, "&Paste");
  add(s.canDelete, WM_CLEAR, "&Delete");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  add(s.canSelectAll, EM_SETSEL, "Select &All");
  // TPM_RETURNCMD makes the call return the chosen id, or 0 on dismissal, with no WM_COMMAND sent
  // to the edit.
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, edit, nullptr));
  DestroyMenu(menu);
  return chosen;
}

}  // namespace w32c
