// Reading and setting dialog controls by id, dialog units, and the dialog-initialisation data.
#include "dialog_internal.h"

#include <win32/kernel.h>
#include <win32/resources.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace w32c;

namespace {
// Shared lookup of the functions below: it sets the error for a missing control, so a caller only
// has to return its own failure value.
HWND Item(HWND dialog, int id) {
  HWND h = GetDlgItem(dialog, id);
  if (!h) SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return h;
}
}  // namespace

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND h = Item(dialog, id);
  return h ? SetWindowTextA(h, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size) {
  HWND h = Item(dialog, id);
  if (!h) {
    // A missing control leaves an empty string, so a caller that ignores the returned length does
    // not read old buffer contents.
    if (text && size > 0) text[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(h, text, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits give different text: 0xFFFFFFFF is written as "-1" when signed and as
  // "4294967295" when not.
  std::string s = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemTextA(dialog, id, s.c_str());
}

// Leading and trailing blanks are allowed; anything else that is no digit, or a value out of range, fails.
UINT GetDlgItemInt(HWND dialog, int id, BOOL *translated, BOOL isSigned) {
  // Cleared first, so that each early return below reports failure. The returned 0 alone cannot
  // tell, since "0" is a valid text too.
  if (translated) *translated = FALSE;
  HWND h = Item(dialog, id);
  if (!h) return 0;
  std::string s = WindowText(h);
  size_t b = s.find_first_not_of(" \t");
  size_t e = s.find_last_not_of(" \t");
  if (b == std::string::npos) return 0;
  s = s.substr(b, e - b + 1);
  const char *p = s.c_str();
  bool negative = false;
  // Without isSigned a minus is not consumed here, so "-5" fails at the digit test in the loop.
  if (*p == '-' && isSigned) {
    negative = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }
  if (!*p) return 0;
  unsigned long long v = 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    v = v * 10 + static_cast<unsigned>(*p - '0');
    // Tested after each digit: v is at most 0xFFFFFFFF before the next multiplication, so the
    // 64-bit value cannot wrap however long the text is.
    if (v > 0xFFFFFFFFull) return 0;
  }
  if (isSigned) {
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull) return 0;
    if (translated) *translated = TRUE;
    // Negated in 64 bits, because 0x80000000 has no positive int. "-5" comes back as 0xFFFFFFFB,
    // which the caller casts to int.
    return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
  }
  if (translated) *translated = TRUE;
  return static_cast<UINT>(v);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND h = Item(dialog, id);
  return h ? SendMessageA(h, msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND h = Item(dialog, id);
  if (!h) return FALSE;
  SendMessageA(h, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND h = Item(dialog, id);
  return h ? static_cast<UINT>(SendMessageA(h, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  if (first > last) return FALSE;
  bool any = false;
  for (int id = first; id <= last; ++id) {
    // Gaps in the id range are skipped; only a range without a single control counts as an error.
    HWND h = GetDlgItem(dialog, id);
    if (!h) continue;
    any = true;
    SendMessageA(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  if (!any) SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return any ? TRUE : FALSE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  DialogData *d = DialogOf(dialog);
  if (!d || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Each edge is scaled as a coordinate of its own: with baseX 6, a left of 8 becomes 12 and a
  // right of 48 becomes 72.
  rect->left = Scale(rect->left, d->baseX, 4);
  rect->right = Scale(rect->right, d->baseX, 4);
  rect->top = Scale(rect->top, d->baseY, 8);
  rect->bottom = Scale(rect->bottom, d->baseY, 8);
  return TRUE;
}

// The base units of the system font: its average character width and its height.
LONG GetDialogBaseUnits() {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  return MAKELONG(tm.tmAveCharWidth, tm.tmHeight);
}

// Records: WORD control id, WORD message, DWORD length, then the data (a string with its terminator);
// a zero id ends the list. The messages are the 16-bit list and combo "add string" numbers.
BOOL W32ExecuteDlgInit(HWND dialog, HINSTANCE instance, LPCSTR templateName) {
  HRSRC res = FindResource(instance, templateName, RT_DLGINIT);
  if (!res) return FALSE;
  const BYTE *p = static_cast<const BYTE *>(LockResource(LoadResource(instance, res)));
  DWORD size = SizeofResource(instance, res);
  if (!p) return FALSE;
  size_t at = 0;
  while (at + 2 <= size) {
    WORD id, msg;
    DWORD len;
    // Copied bytewise, since data of odd length leaves the next record unaligned.
    std::memcpy(&id, p + at, 2);
    if (id == 0) break;
    if (at + 8 > size) return FALSE;
    std::memcpy(&msg, p + at + 2, 2);
    std::memcpy(&len, p + at + 4, 4);
    at += 8;
    // Compared with the bytes that remain, as at + len could wrap where size_t has 32 bits; the
    // header check above keeps at within size.
    if (len > size - at) return FALSE;
    std::string text(reinterpret_cast<const char *>(p + at), len);
    if (!text.empty() && text.back() == '\0') text.pop_back();
    at += len;
    UINT add = msg == 0x0403 ? CB_ADDSTRING : msg == 0x0401 ? LB_ADDSTRING : msg;
    // Records with other messages are passed over; the position already stands behind their data.
    if (add != CB_ADDSTRING && add != LB_ADDSTRING) continue;
    SendDlgItemMessageA(dialog, id, add, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // Data that ends without a zero id is accepted too. A truncated record returns FALSE above, but
  // the strings before it have been added by then.
  return TRUE;
}
