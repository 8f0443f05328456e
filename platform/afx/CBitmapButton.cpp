/*
 * Draws a button from up to four bitmaps, one for each state. The bitmaps are loaded first, by
 * name, by resource number or from the button's caption; DrawItem then picks one at each repaint.
 * Only the up bitmap is required, and it also gives the button its size.
 */
#include <afx/CBitmapButton.h>
#include <afx/CDC.h>
#include <tqlog.h>

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

namespace {
void Load(CBitmap& bitmap, LPCTSTR name) {
  bitmap.DeleteObject();
  if (name != nullptr) bitmap.LoadBitmap(name);
}
}  // namespace

BOOL CBitmapButton::LoadBitmaps(LPCTSTR up, LPCTSTR down, LPCTSTR focus, LPCTSTR disabled) {
  Load(m_bitmap, up);
  Load(m_bitmapSel, down);
  Load(m_bitmapFocus, focus);
  Load(m_bitmapDisabled, disabled);
  if (m_bitmap.m_hObject == nullptr) {
    // A resource number travels in the pointer itself and cannot be read as text, so "#" is logged
    // for it.
    _log(1, "CBitmapButton: no bitmap \"%s\"\n", up && !IS_INTRESOURCE(up) ? up : "#");
    return FALSE;
  }
  return TRUE;
}

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled) {
  return LoadBitmaps(MAKEINTRESOURCE(up), down ? MAKEINTRESOURCE(down) : nullptr,
                     focus ? MAKEINTRESOURCE(focus) : nullptr, disabled ? MAKEINTRESOURCE(disabled) : nullptr);
}

BOOL CBitmapButton::AutoLoad(UINT id, CWnd* parent) {
  if (!SubclassDlgItem(id, parent)) return FALSE;
  CString caption;
  GetWindowText(caption);
  if (caption.IsEmpty()) return FALSE;
  // The caption names the resources: "OK" loads "OKU", "OKD", "OKF" and "OKX", and only the first
  // must exist.
  if (!LoadBitmaps(caption + "U", caption + "D", caption + "F", caption + "X")) return FALSE;
  SizeToContent();
  return TRUE;
}

void CBitmapButton::SizeToContent() {
  BITMAP info{};
  if (m_bitmap.m_hObject == nullptr || !m_bitmap.GetBitmap(&info)) return;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT item) {
  CBitmap* use = &m_bitmap;
  UINT state = item->itemState;
  // Selected outranks focused, and focused outranks disabled. A state without its bitmap falls
  // through to the next one that applies, and finally to the up bitmap.
  if ((state & ODS_SELECTED) && m_bitmapSel.m_hObject) use = &m_bitmapSel;
  else if ((state & ODS_FOCUS) && m_bitmapFocus.m_hObject) use = &m_bitmapFocus;
  else if ((state & ODS_DISABLED) && m_bitmapDisabled.m_hObject) use = &m_bitmapDisabled;
  if (use->m_hObject == nullptr) return;
  CDC* target = CDC::FromHandle(item->hDC);
  CDC memory;
  memory.CreateCompatibleDC(target);
  CBitmap* old = memory.SelectObject(use);
  const RECT& r = item->rcItem;
  target->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &memory, 0, 0, SRCCOPY);
  // The bitmap must leave the memory DC before that DC goes, since it belongs to the button and is
  // selected again at the next repaint.
  memory.SelectObject(old);
}
