// CPalette: a colour palette.
#pragma once

#include <afx/CGdiObject.h>

// Keeps an HPALETTE in the base's m_hObject: the create calls pass a new GDI handle to Attach, and
// the entry calls and the HPALETTE operator cast that member back, so a palette must be attached
// before its entries are read or set.
class W32_API CPalette : public CGdiObject {
  DECLARE_DYNCREATE(CPalette)
public:
  CPalette() = default;
  BOOL CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }
  BOOL CreateHalftonePalette(class CDC* dc);
  UINT GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const {
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
  }
  UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries) {
    return ::SetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
  }
  // For a palette, GetObject fills in a single WORD, the number of entries; count starts at 0,
  // which is what a failed call leaves.
  int GetEntryCount() const {
    WORD count = 0;
    GetObject(sizeof count, &count);
    return count;
  }
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
  static CPalette* FromHandle(HPALETTE handle) {
    return static_cast<CPalette*>(FromHandleAs(handle, [] { return static_cast<CGdiObject*>(new CPalette); }));
  }
};
