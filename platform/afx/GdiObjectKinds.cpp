// Run-time classes and the members that need a device context of the pen,
// brush, font, bitmap, palette and region wrappers.
#include <afx/CBitmap.h>
#include <afx/CBrush.h>
#include <afx/CDC.h>
#include <afx/CFont.h>
#include <afx/CPalette.h>
#include <afx/CPen.h>
#include <afx/CRgn.h>
#include <afx/ModuleState.h>
#include <win32/user.h>

#include <cstring>

// Defines the run-time classes of the GDI wrappers and their creation members that depend on a
// device context, a bitmap or the module's resources. A null required argument gives FALSE before
// any system call.
IMPLEMENT_DYNCREATE(CPen, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)
IMPLEMENT_DYNCREATE(CPalette, CGdiObject)
IMPLEMENT_DYNCREATE(CRgn, CGdiObject)

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  return bitmap && Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject)));
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR face, CDC* dc) {
  // Without a dc the screen's is borrowed, and only that one is released below.
  HDC screen = dc ? dc->m_hDC : ::GetDC(nullptr);
  int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  if (!dc) ::ReleaseDC(nullptr, screen);
  LOGFONTA lf{};
  // pointSize is in tenths of a point, hence 720 for 72 points an inch; 360 rounds to nearest. 120
  // at 96 dpi gives -16, and the minus sign asks for character height, not cell height.
  lf.lfHeight = -static_cast<LONG>((static_cast<long long>(pointSize) * dpi + 360) / 720);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  // The zeroed structure keeps the last byte as terminator when a long name is cut.
  if (face) std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(LPCTSTR name) { return Attach(::LoadBitmap(AfxGetResourceHandle(), name)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return dc && Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height));
}

BOOL CPalette::CreateHalftonePalette(CDC* dc) { return dc && Attach(::CreateHalftonePalette(dc->m_hDC)); }
