// CFont: a text font.
#pragma once

#include <afx/CGdiObject.h>

// Keeps an HFONT in the base's m_hObject: the creators pass the handle GDI returns straight to
// Attach, so a failed creation, which yields null, comes back as FALSE.
class W32_API CFont : public CGdiObject {
  DECLARE_DYNCREATE(CFont)
public:
  CFont() = default;
  BOOL CreateFontIndirect(const LOGFONTA* font) { return Attach(::CreateFontIndirect(font)); }
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCSTR face) {
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                               outPrecision, clipPrecision, quality, pitchAndFamily, face));
  }
  // A font of the face at pointSize tenths of a point on the screen (or dc).
  BOOL CreatePointFont(int pointSize, LPCSTR face, class CDC* dc = nullptr);
  // Returns the number of bytes written to font, 0 on failure.
  int GetLogFont(LOGFONTA* font) const { return GetObject(sizeof(LOGFONTA), font); }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  static CFont* FromHandle(HFONT handle) {
    // The lambda makes a temporary object a real CFont, which the downcast needs; it captures
    // nothing, so it converts to the plain function pointer FromHandleAs takes.
    return static_cast<CFont*>(FromHandleAs(handle, [] { return static_cast<CGdiObject*>(new CFont); }));
  }
};
