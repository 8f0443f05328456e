// The clipboard, shared with the other programs of the desktop. Text (CF_TEXT) is UTF-8, as every text of
// the system; SetClipboardData takes the global block, GetClipboardData's block stays the clipboard's
// (valid until the clipboard is emptied or read again). One thread at a time has it open.
#pragma once

#include <win32/types.h>

#define CF_TEXT 1
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
W32_API BOOL OpenClipboard(HWND owner);
W32_API BOOL CloseClipboard();
W32_API BOOL EmptyClipboard();
W32_API HANDLE SetClipboardData(UINT format, HANDLE data);
W32_API HANDLE GetClipboardData(UINT format);
W32_API BOOL IsClipboardFormatAvailable(UINT format);
