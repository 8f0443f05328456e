// CBrush: a fill brush.
#pragma once

#include <afx/CGdiObject.h>

// Wraps a brush handle: the inline creators make a GDI brush and return what Attach says of it,
// while the HBRUSH conversion reads the handle back from m_hObject.
class W32_API CBrush : public CGdiObject {
  DECLARE_DYNCREATE(CBrush)
public:
  CBrush() = default;
  // Drops the creator's result; a caller that must see failure default-constructs and calls
  // CreateSolidBrush itself.
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
  BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
  BOOL CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
  BOOL CreatePatternBrush(class CBitmap* bitmap);
  BOOL CreateBrushIndirect(const LOGBRUSH* brush) { return Attach(::CreateBrushIndirect(brush)); }
  // The system colour is read once, here, so a later colour change leaves the brush as it was.
  BOOL CreateSysColorBrush(int index) { return Attach(::CreateSolidBrush(::GetSysColor(index))); }
  int GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  static CBrush* FromHandle(HBRUSH handle) {
    return static_cast<CBrush*>(FromHandleAs(handle, [] { return static_cast<CGdiObject*>(new CBrush); }));
  }
};
