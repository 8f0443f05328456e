// CPen: a drawing pen.
#pragma once

#include <afx/CGdiObject.h>

// Wraps a GDI pen: each create call makes the HPEN and passes it to Attach, and the HPEN operator
// reads it back from the base's m_hObject for use in plain GDI calls.
class W32_API CPen : public CGdiObject {
  DECLARE_DYNCREATE(CPen)
public:
  CPen() = default;
  // The result of CreatePen is dropped here; a caller that must see a failure uses the default
  // constructor and calls CreatePen itself.
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
  BOOL CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }
  int GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  static CPen* FromHandle(HPEN handle) {
    return static_cast<CPen*>(FromHandleAs(handle, [] { return static_cast<CGdiObject*>(new CPen); }));
  }
};
