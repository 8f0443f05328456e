// What the edit control needs besides its text: the clipboard's text and its shortcut menu.
#pragma once

#include <win32/user.h>

#include <string>

namespace w32c {

// Puts `text` on the clipboard as UTF-8 (bytes of the Western code page converted); false when the clipboard
// cannot be had.
bool PutClipboardText(HWND owner, const std::string &text);
// The clipboard's text; false when it holds none.
bool TakeClipboardText(HWND owner, std::string *text);

// What the edit's shortcut menu offers.
struct EditMenuState {
  bool canUndo, canCut, canCopy, canPaste, canDelete, canSelectAll;
};
// Shows the edit's shortcut menu at the screen point `at` (-1, -1: asked from the keyboard, at the middle of
// the edit) and returns the message of the item chosen (WM_UNDO, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, or
// EM_SETSEL for Select All), or 0.
UINT TrackEditMenu(HWND edit, POINT at, const EditMenuState &state);

}  // namespace w32c
