/*
 * Wraps a device context handle and ties it to its C++ object through a map kept per thread.
 * Attach and Detach keep the map and the two handle members in step, and m_bOwnsDC decides whether
 * the destructor deletes the context or merely lets go of it. FromHandle supplies a temporary
 * object for a handle without one. The drawing and mapping calls pass straight to GDI and return
 * the previous setting, so that callers can restore it.
 */
#include <afx/CDC.h>
#include <afx/CWnd.h>

#include "HandleMap.h"

IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {
// Clearing the handles leaves a temporary object's destructor nothing to detach, so it neither
// deletes the context nor touches the map.
thread_local afx_internal::HandleMap<HDC, CDC> t_dcs([](CDC* temp) { temp->m_hDC = temp->m_hAttribDC = nullptr; });
}

CDC::~CDC() {
  if (m_bOwnsDC) DeleteDC();
  else Detach();
}

CDC* CDC::FromHandle(HDC dc) {
  return t_dcs.FromHandle(dc, [dc] {
    CDC* temp = new CDC;
    temp->m_hDC = temp->m_hAttribDC = dc;
    return temp;
  });
}

void CDC::DeleteTempMap() {
  t_dcs.DeleteTemp();
}

// Refuses a null handle, an object already holding one, and a handle that another object of this
// thread holds, so the link stays one to one.
BOOL CDC::Attach(HDC dc) {
  if (dc == nullptr || m_hDC != nullptr || t_dcs.LookupPermanent(dc) != nullptr) return FALSE;
  t_dcs.SetPermanent(dc, this);
  m_hDC = m_hAttribDC = dc;
  return TRUE;
}

// Gives up ownership too: after this the caller must delete the returned handle if it was created
// here.
HDC CDC::Detach() {
  HDC dc = m_hDC;
  if (dc != nullptr && t_dcs.LookupPermanent(dc) == this) t_dcs.RemovePermanent(dc);
  m_hDC = m_hAttribDC = nullptr;
  m_bOwnsDC = FALSE;
  return dc;
}

BOOL CDC::CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* mode) {
  // Attach rejects null, so a failed creation also ends here; ownership is taken only after
  // success.
  if (!Attach(::CreateDC(driver, device, output, mode))) return FALSE;
  m_bOwnsDC = TRUE;
  return TRUE;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  if (!Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr))) return FALSE;
  m_bOwnsDC = TRUE;
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  // Detaching first clears the map entry and the ownership flag before the handle becomes invalid,
  // so the destructor will not delete it twice.
  HDC dc = Detach();
  return ::DeleteDC(dc);
}

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

// Returns the pen selected before, which the caller should select back before its own pen is
// destroyed. The overloads below work the same way.
CPen* CDC::SelectObject(CPen* pen) {
  return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}
CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}
CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
  return CPalette::FromHandle(
      ::SelectPalette(m_hDC, palette ? static_cast<HPALETTE>(palette->m_hObject) : nullptr, forceBackground));
}

CPoint CDC::SetWindowOrg(int x, int y) {
  // Zeroed first, so a failing call returns (0, 0) rather than stray values.
  POINT old{};
  ::SetWindowOrgEx(m_hDC, x, y, &old);
  return CPoint(old.x, old.y);
}
CSize CDC::SetWindowExt(int cx, int cy) {
  SIZE old{};
  ::SetWindowExtEx(m_hDC, cx, cy, &old);
  return CSize(old.cx, old.cy);
}
CPoint CDC::SetViewportOrg(int x, int y) {
  POINT old{};
  ::SetViewportOrgEx(m_hDC, x, y, &old);
  return CPoint(old.x, old.y);
}
CSize CDC::SetViewportExt(int cx, int cy) {
  SIZE old{};
  ::SetViewportExtEx(m_hDC, cx, cy, &old);
  return CSize(old.cx, old.cy);
}

CPoint CDC::MoveTo(int x, int y) {
  POINT old{};
  ::MoveToEx(m_hDC, x, y, &old);
  return CPoint(old.x, old.y);
}

// Opaque text output with no text paints just the background, so no brush has to be made. The old
// background colour is put back.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  COLORREF old = ::SetBkColor(m_hDC, color);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
  ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}

// The right and bottom edges own the shared corners. For 10 x 5 at (0, 0), the top covers x 0 to
// 8, the left y 0 to 3, the right all of x = 9 and the bottom all of y = 4.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, cx - 1, 1, topLeft);        // top
  FillSolidRect(x, y, 1, cy - 1, topLeft);        // left
  FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);  // right
  FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);  // bottom
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// Measures on the attribute context, which may differ from the output one, and falls back to m_hDC
// when there is none.
CSize CDC::GetTextExtent(LPCSTR text, int count) const {
  SIZE size{};
  ::GetTextExtentPoint32(m_hAttribDC ? m_hAttribDC : m_hDC, text, count, &size);
  return CSize(size.cx, size.cy);
}

int CDC::StartDoc(LPCSTR name) {
  DOCINFOA doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = name;
  return ::StartDoc(m_hDC, &doc);
}
