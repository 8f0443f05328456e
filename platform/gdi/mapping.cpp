// Mapping modes: logical to device coordinates through window and viewport
// origins and extents.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "gdi_internal.h"

namespace gdi {

namespace {

// Rounds to the nearest integer with halves away from zero, the same on both sides of it: 5/2
// gives (5 + 1) / 2 = 3 and -5/2 gives -3. The divisor must not be zero; a negative one hands its
// sign to the numerator first, so that adding half of it rounds the right way.
long long RoundDiv(long long num, long long den) {
  if (den < 0) { num = -num; den = -den; }
  return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

int UnitsPerInch(int mode) {
  switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
  }
  // Zero marks a mode without a fixed physical unit; SetMapMode relies on it to tell those modes
  // apart.
  return 0;
}

}  // namespace

POINT ToDevice(const DC* dc, int x, int y) {
  const DCState& s = dc->st;
  long long px, py;
  if (s.mapMode == MM_TEXT) {
    px = static_cast<long long>(x) - s.windowOrg.x + s.viewportOrg.x;
    py = static_cast<long long>(y) - s.windowOrg.y + s.viewportOrg.y;
  } else {
    // The subtraction is widened to 64 bits before scaling, and the viewport origin is added last
    // because it is in device pixels. In MM_LOENGLISH at 96 dpi with both origins at zero, x = 100
    // gives 100 * 96 / 100 = 96, while y = 100 gives -96, since the viewport's y extent is
    // negative.
    px = RoundDiv((static_cast<long long>(x) - s.windowOrg.x) * s.viewportExt.cx, s.windowExt.cx) + s.viewportOrg.x;
    py = RoundDiv((static_cast<long long>(y) - s.windowOrg.y) * s.viewportExt.cy, s.windowExt.cy) + s.viewportOrg.y;
  }
  return {static_cast<LONG>(std::clamp(px, -kDeviceLimit, kDeviceLimit)),
          static_cast<LONG>(std::clamp(py, -kDeviceLimit, kDeviceLimit))};
}

// Inverts ToDevice by swapping the roles of window and viewport, but rounding means a round trip
// need not return the same point. With extents 1440 to 96, logical 8 goes to pixel 1, which comes
// back as 15.
POINT ToLogical(const DC* dc, int x, int y) {
  const DCState& s = dc->st;
  long long px, py;
  if (s.mapMode == MM_TEXT) {
    px = static_cast<long long>(x) - s.viewportOrg.x + s.windowOrg.x;
    py = static_cast<long long>(y) - s.viewportOrg.y + s.windowOrg.y;
  } else {
    px = RoundDiv((static_cast<long long>(x) - s.viewportOrg.x) * s.windowExt.cx, s.viewportExt.cx) + s.windowOrg.x;
    py = RoundDiv((static_cast<long long>(y) - s.viewportOrg.y) * s.windowExt.cy, s.viewportExt.cy) + s.windowOrg.y;
  }
  return {static_cast<LONG>(std::clamp<long long>(px, INT32_MIN, INT32_MAX)),
          static_cast<LONG>(std::clamp<long long>(py, INT32_MIN, INT32_MAX))};
}

int WidthToDevice(const DC* dc, int w) {
  const DCState& s = dc->st;
  if (s.mapMode == MM_TEXT) return std::abs(w);
  // A length ignores the origins and loses its sign, so a flipped axis still gives a positive
  // size. A short length can round to 0: 5 units at 96/1440 is a third of a pixel.
  return static_cast<int>(std::llabs(RoundDiv(static_cast<long long>(w) * s.viewportExt.cx, s.windowExt.cx)));
}
int HeightToDevice(const DC* dc, int h) {
  const DCState& s = dc->st;
  if (s.mapMode == MM_TEXT) return std::abs(h);
  // In MM_TWIPS at 96 dpi a height of 240 gives 240 * -96 / 1440 = -16, returned as 16. A caller
  // for whom the sign matters, as in lfHeight, has to keep it itself.
  return static_cast<int>(std::llabs(RoundDiv(static_cast<long long>(h) * s.viewportExt.cy, s.windowExt.cy)));
}
int WidthToLogical(const DC* dc, int w) {
  const DCState& s = dc->st;
  if (s.mapMode == MM_TEXT) return std::abs(w);
  return static_cast<int>(std::llabs(RoundDiv(static_cast<long long>(w) * s.windowExt.cx, s.viewportExt.cx)));
}
int HeightToLogical(const DC* dc, int h) {
  const DCState& s = dc->st;
  if (s.mapMode == MM_TEXT) return std::abs(h);
  return static_cast<int>(std::llabs(RoundDiv(static_cast<long long>(h) * s.windowExt.cy, s.viewportExt.cy)));
}

// In MM_ISOTROPIC one logical unit has the same size on both axes: the
// viewport extent of the axis with the larger scale shrinks to match.
void FixIsotropic(DCState& s) {
  if (s.mapMode != MM_ISOTROPIC) return;
  // Pixels per logical unit on each axis, compared without sign because the sign of an extent
  // tells only the direction of the axis.
  double sx = std::fabs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
  double sy = std::fabs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
  if (sx > sy) {
    // With a window of 100 x 100 and a viewport of 200 x -100 the scales are 2 and 1, so cx
    // becomes 100 * 100 / 100 = 100 and the viewport ends as 100 x -100. The original sign is put
    // back afterwards, so the axis keeps its direction.
    long long cx = RoundDiv(std::llabs(static_cast<long long>(s.windowExt.cx) * s.viewportExt.cy), std::abs(s.windowExt.cy));
    s.viewportExt.cx = static_cast<LONG>(s.viewportExt.cx < 0 ? -cx : cx);
  } else if (sy > sx) {
    long long cy = RoundDiv(std::llabs(static_cast<long long>(s.windowExt.cy) * s.viewportExt.cx), std::abs(s.windowExt.cx));
    s.viewportExt.cy = static_cast<LONG>(s.viewportExt.cy < 0 ? -cy : cy);
  }
}

}  // namespace gdi

using namespace gdi;

int SetMapMode(HDC hdc, int mode) {
  DC* dc = gdi::GetDC(hdc);
  // The range test needs the mode constants to be consecutive. Zero is no mapping mode, so it can
  // report failure.
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  DCState& s = dc->st;
  int old = s.mapMode;
  s.mapMode = mode;
  if (mode == MM_TEXT) {
    s.windowExt = {1, 1};
    s.viewportExt = {1, 1};
  } else if (int u = UnitsPerInch(mode)) {
    // One inch is u logical units in the window and dpi pixels in the viewport. The negative y
    // extent makes logical y grow upwards; the origins stay as they were.
    s.windowExt = {u, u};
    s.viewportExt = {dc->dpiX, -dc->dpiY};
  } else if (mode == MM_ISOTROPIC && old != MM_ISOTROPIC && old != MM_ANISOTROPIC) {
    // Switching from a fixed mode keeps its extents; MM_ISOTROPIC makes them equal in scale.
    FixIsotropic(s);
  }
  return old;
}

int GetMapMode(HDC hdc) {
  DC* dc = gdi::GetDC(hdc);
  return dc ? dc->st.mapMode : 0;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.windowOrg;
  // The window origin is in logical units: it names the logical point that lands on the viewport
  // origin.
  dc->st.windowOrg = {x, y};
  return TRUE;
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT org) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !org) return FALSE;
  *org = dc->st.windowOrg;
  return TRUE;
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.viewportOrg;
  // The viewport origin is in device pixels and is added after scaling, so its effect does not
  // depend on the extents.
  dc->st.viewportOrg = {x, y};
  return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT org) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !org) return FALSE;
  *org = dc->st.viewportOrg;
  return TRUE;
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.windowOrg;
  // Moving the window origin shifts output the opposite way: in MM_TEXT, +5 here moves drawing 5
  // pixels left, whereas +5 on the viewport origin moves it 5 pixels right.
  dc->st.windowOrg.x += dx;
  dc->st.windowOrg.y += dy;
  return TRUE;
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.viewportOrg;
  dc->st.viewportOrg.x += dx;
  dc->st.viewportOrg.y += dy;
  return TRUE;
}

// Extents change only in MM_ISOTROPIC and MM_ANISOTROPIC; in other modes the
// call is ignored (and succeeds), as documented.
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.windowExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  // Extents serve as divisors in the mapping, so zero is refused; the old extent has been handed
  // out by then even though the call fails.
  if (x == 0 || y == 0) return FALSE;
  dc->st.windowExt = {x, y};
  // Only the viewport extent is adjusted, against the window extent just stored. In MM_ISOTROPIC
  // the order of calls therefore matters: a viewport set afterwards starts from the full size
  // asked for, not from a shrunken one.
  FixIsotropic(dc->st);
  return TRUE;
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.viewportExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  dc->st.viewportExt = {x, y};
  // In MM_ISOTROPIC the extent read back may be smaller than the one asked for: 200 x 100 over a
  // 100 x 100 window is stored as 100 x 100.
  FixIsotropic(dc->st);
  return TRUE;
}
BOOL GetWindowExtEx(HDC hdc, LPSIZE ext) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !ext) return FALSE;
  *ext = dc->st.windowExt;
  return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE ext) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !ext) return FALSE;
  *ext = dc->st.viewportExt;
  return TRUE;
}
BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || xd == 0 || yd == 0) return FALSE;
  SIZE e = dc->st.windowExt;
  // Multiplies in 64 bits before dividing, and the quotient is cut towards zero: 5 * 1 / 2 gives
  // 2. An extent that comes to 0 is refused by the setter, which also fills `old` and ignores the
  // new values in the fixed modes.
  return SetWindowExtEx(hdc, static_cast<int>(static_cast<long long>(e.cx) * xn / xd),
                        static_cast<int>(static_cast<long long>(e.cy) * yn / yd), old);
}
BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || xd == 0 || yd == 0) return FALSE;
  SIZE e = dc->st.viewportExt;
  // Scaling starts from the extent as already adjusted, and the setter adjusts the result again:
  // in MM_ISOTROPIC, doubling only x of a 100 x 100 viewport over a 100 x 100 window leaves it at
  // 100 x 100.
  return SetViewportExtEx(hdc, static_cast<int>(static_cast<long long>(e.cx) * xn / xd),
                          static_cast<int>(static_cast<long long>(e.cy) * yn / yd), old);
}

BOOL LPtoDP(HDC hdc, LPPOINT pts, int count) {
  DC* dc = gdi::GetDC(hdc);
  // A null array is accepted when the count is 0, and the call then succeeds without doing
  // anything.
  if (!dc || (!pts && count > 0) || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) pts[i] = ToDevice(dc, pts[i].x, pts[i].y);
  return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT pts, int count) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || (!pts && count > 0) || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) pts[i] = ToLogical(dc, pts[i].x, pts[i].y);
  return TRUE;
}
