// CRgn: a region.
#pragma once

#include <afx/CGdiObject.h>

// Wraps a GDI region handle in m_hObject. The Create calls make a region and hand it to Attach,
// while the other methods pass the held handle to GDI, so create or attach first.
class W32_API CRgn : public CGdiObject {
  DECLARE_DYNCREATE(CRgn)
public:
  CRgn() = default;
  BOOL CreateRectRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateRectRgn(left, top, right, bottom));
  }
  BOOL CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
  BOOL CreateEllipticRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateEllipticRgn(left, top, right, bottom));
  }
  BOOL CreatePolygonRgn(const POINT* points, int count, int mode) {
    return Attach(::CreatePolygonRgn(points, count, mode));
  }
  // The result replaces this object's region, which must already exist. The pointer a is
  // dereferenced and must not be null; b may be null, which suits RGN_COPY.
  int CombineRgn(CRgn* a, CRgn* b, int mode) {
    return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(a->m_hObject),
                        b ? static_cast<HRGN>(b->m_hObject) : nullptr, mode);
  }
  int OffsetRgn(int dx, int dy) { return ::OffsetRgn(static_cast<HRGN>(m_hObject), dx, dy); }
  int GetRgnBox(LPRECT rect) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), rect); }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
  void SetRectRgn(int left, int top, int right, int bottom) {
    ::SetRectRgn(static_cast<HRGN>(m_hObject), left, top, right, bottom);
  }
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
  // The lambda supplies a new CRgn as the wrapper object; the downcast relies on the handle's
  // object being a CRgn.
  static CRgn* FromHandle(HRGN handle) {
    return static_cast<CRgn*>(FromHandleAs(handle, [] { return static_cast<CGdiObject*>(new CRgn); }));
  }
};
