/*
 * Runs a level meter control that a host drives through dispatch properties and methods. Levels,
 * peaks and thresholds live in m_levels; setters change them or the appearance fields and then
 * mark the control modified, invalidate it, or both. OnDraw gathers the state into a GaugeLook,
 * computes m_layout from it and paints into a kept bitmap that it copies to the target. Mouse
 * clicks and partial invalidation use the m_layout of the last painting. The control owns its
 * font, image and background, while the bitmap given by the host stays the host's.
 */
#include "TqgaugeCtrl.h"

#include "gauge_painters.h"
#include "tqgauge_resource.h"

#include <afx/AfxOleRegistration.h>
#include <afx/CDC.h>
#include <afx/CDialog.h>
#include <afx/ModuleState.h>
#include <stock_colors.h>
#include <tqgauge_ids.h>
#include <win32/crt.h>
#include <win32/user.h>

using tqgauge::GaugeLook;

namespace {

// Used both by the constructor and by DoPropExchange, so a new control and one loaded without
// stored colours start alike.
constexpr OLE_COLOR kStartBackColor = RGB(192, 192, 192);
constexpr OLE_COLOR kStartForeColor = RGB(0, 0, 0);

// Turns a bevel property into the edge code kept beside it. Values outside 1 to 4 give 0, meaning
// no edge.
UINT EdgeOfBevel(short bevel) {
  switch (bevel) {
    case 1: return EDGE_SUNKEN;
    case 2: return EDGE_RAISED;
    case 3: return EDGE_ETCHED;
    case 4: return EDGE_BUMP;
    default: return 0;
  }
}

}  // namespace

IMPLEMENT_DYNCREATE(CTqgaugeCtrl, COleControl)
IMPLEMENT_OLECREATE_EX(CTqgaugeCtrl, TQGAUGE_PROGID, 0xCC9F9309, 0x59CE, 0x11D1, 0xB2, 0xE3, 0x44, 0x45, 0x53, 0x54,
                       0x00, 0x00)

BEGIN_MESSAGE_MAP(CTqgaugeCtrl, COleControl)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CTqgaugeCtrl, COleControl)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "LightWidth", m_lightWidth, OnRedraw, VT_I2)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "LightHeight", m_lightHeight, OnRedraw, VT_I2)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "MeterBorder", m_meterBorder, OnRedraw, VT_I2)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "MeterBevel", m_meterBevel, OnMeterBevelChanged, VT_I2)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "LightBevel", m_lightBevel, OnLightBevelChanged, VT_I2)
  DISP_PROPERTY_EX(CTqgaugeCtrl, "NumLights", GetNumLights, SetNumLights, VT_I2)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "ShowPeak", m_showPeak, OnRedraw, VT_BOOL)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "SPL", m_spl, OnRedraw, VT_I2)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "PeakDuration", m_peakDuration, OnRedraw, VT_I4)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "NumAverages", m_numAverages, OnNumAveragesChanged, VT_I2)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "ShowText", m_showText, OnRedraw, VT_BOOL)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "Type", m_type, OnTypeChanged, VT_I2)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "bevelDepth", m_bevelDepth, OnRedraw, VT_I2)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "Value1", m_value1, OnValue1Changed, VT_I2)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "Value2", m_value2, OnValue2Changed, VT_I2)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "MeterBackColor", m_meterBackColor, OnColourChanged, VT_COLOR)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "ShadowColor", m_shadowColor, OnColourChanged, VT_COLOR)
  DISP_PROPERTY_NOTIFY(CTqgaugeCtrl, "HighlightColor", m_highlightColor, OnColourChanged, VT_COLOR)
  DISP_FUNCTION(CTqgaugeCtrl, "SetValues", SetValues, VT_EMPTY, VTS_I2 VTS_I2)
  DISP_FUNCTION(CTqgaugeCtrl, "SetBevels", SetBevels, VT_EMPTY, VTS_I2 VTS_I2)
  DISP_FUNCTION(CTqgaugeCtrl, "SetThresholds", SetThresholds, VT_EMPTY,
                VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2)
  DISP_FUNCTION(CTqgaugeCtrl, "SetLogFont", SetLogFont, VT_BOOL, VTS_UNKNOWN)
  DISP_FUNCTION(CTqgaugeCtrl, "SetNumAndThresholds", SetNumAndThresholds, VT_EMPTY,
                VTS_I2 VTS_UNKNOWN VTS_I2 VTS_I2)
  DISP_FUNCTION(CTqgaugeCtrl, "ClearPeak", ClearPeak, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION(CTqgaugeCtrl, "SetMeterColor", SetMeterColor, VT_EMPTY, VTS_I4 VTS_I4)
  DISP_FUNCTION(CTqgaugeCtrl, "GetPeaks", GetPeaks, VT_BOOL, VTS_PI2 VTS_PI2)
  DISP_FUNCTION(CTqgaugeCtrl, "Set3Values", Set3Values, VT_EMPTY, VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2)
  DISP_FUNCTION(CTqgaugeCtrl, "Get3Peaks", Get3Peaks, VT_BOOL, VTS_PI2 VTS_PI2 VTS_PI2 VTS_PI2 VTS_PI2 VTS_PI2)
  DISP_FUNCTION(CTqgaugeCtrl, "Get3Values", Get3Values, VT_BOOL, VTS_PI2 VTS_PI2 VTS_PI2 VTS_PI2 VTS_PI2 VTS_PI2)
  DISP_FUNCTION(CTqgaugeCtrl, "SetBitmap", SetBitmap, VT_EMPTY, VTS_UNKNOWN)
  DISP_FUNCTION(CTqgaugeCtrl, "SetBitmapOffsets", SetBitmapOffsets, VT_EMPTY, VTS_I2 VTS_I2)
  DISP_FUNCTION_ID(CTqgaugeCtrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
  DISP_STOCKPROP_BACKCOLOR()
  DISP_STOCKPROP_FORECOLOR()
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CTqgaugeCtrl, COleControl)
  EVENT_CUSTOM("MeterClick", FireMeterClick, VTS_I2)
END_EVENT_MAP()

BOOL CTqgaugeCtrl::CTqgaugeCtrlFactory::UpdateRegistry(BOOL bRegister) {
  // COleObjectFactory::UpdateRegistryAll calls this for the factory with TRUE or FALSE. Only the
  // class is removed here; the type library is a separate step of the server's unregistration.
  if (!bRegister) return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
  // The OLEMISC flags add up to 0x20191, which the registration test expects as 131473 under
  // MiscStatus\1. The closing 1, 0 is the type library version and must agree with the library
  // itself.
  return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, m_lpszProgID, IDS_TQGAUGE, IDB_TQGAUGE,
                                    afxRegApartmentThreading,
                                    OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT |
                                        OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE,
                                    LIBID_TQGAUGELib, 1, 0);
}

CTqgaugeCtrl::CTqgaugeCtrl() {
  InitializeIIDs(&DIID__DTqgauge, &DIID__DTqgaugeEvents);
  m_clrBackColor = kStartBackColor;
  m_clrForeColor = kStartForeColor;
  HDC screen = ::GetDC(nullptr);
  // Adding 36, half of 72, rounds to the nearest pixel. At 96 dots per inch this is (960 + 36) /
  // 72 = 13, so the height is -13; the minus sign asks for character height instead of cell
  // height.
  const int height = -((10 * GetDeviceCaps(screen, LOGPIXELSY) + 36) / 72);  // 10 points, rounded
  ::ReleaseDC(nullptr, screen);
  m_font = CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
  SetModifiedFlag();
}

CTqgaugeCtrl::~CTqgaugeCtrl() {
  ReleaseImages();
  // No DC holds the font at this point, because OnDraw selects it only through local objects.
  if (m_font) DeleteObject(m_font);
  m_bitmap = nullptr;  // detached, never deleted: the host owns it
}

// Frees the kept drawing surfaces and nulls their handles, so it can be called again or after a
// creation that only partly succeeded. OnDraw takes a null m_image as the sign to build them anew.
void CTqgaugeCtrl::ReleaseImages() {
  if (m_backgroundDC) {
    // The selection must end while its DC still exists, and before the background bitmap is
    // deleted below.
    m_backgroundSelect.reset();
    DeleteDC(m_backgroundDC);
    m_backgroundDC = nullptr;
  }
  if (m_background) DeleteObject(m_background);
  if (m_image) DeleteObject(m_image);
  m_background = m_image = nullptr;
}

void CTqgaugeCtrl::DoPropExchange(CPropExchange* px) {
  DWORD version = 0x00010000;
  // The version holds major 1 in the high word and minor 0 in the low word.
  px->ExchangeVersion(version, 0x00010000);
  COleControl::DoPropExchange(px);
  // Must follow the base class's exchange, which would otherwise put its own default colours over
  // these.
  tqcontrols::UseOwnStockColorDefaults(px, &m_clrBackColor, kStartBackColor, &m_clrForeColor, kStartForeColor);
}

UINT CTqgaugeCtrl::GetPropertyPageIds(const CLSID** pages) {
  static const CLSID kPages[] = {CLSID_TqgaugePropPage};
  *pages = kPages;
  return 1;
}

// --- Properties -------------------------------------------------------------

void CTqgaugeCtrl::Redraw() {
  // OnDraw repaints the kept image only when the control is modified or its size changed, so
  // invalidating alone would copy the old picture. Both calls are needed for a changed property to
  // show.
  SetModifiedFlag();
  InvalidateControl();
}

void CTqgaugeCtrl::OnRedraw() { Redraw(); }

void CTqgaugeCtrl::OnMeterBevelChanged() {
  // The edge code is derived from the property and has to be refreshed with it, since Look reads
  // only m_meterEdge.
  m_meterEdge = EdgeOfBevel(m_meterBevel);
  Redraw();
}

void CTqgaugeCtrl::OnLightBevelChanged() {
  m_lightEdge = EdgeOfBevel(m_lightBevel);
  Redraw();
}

void CTqgaugeCtrl::OnTypeChanged() {
  // Choosing a type overwrites the light size with 15 by 11 for type 1 and 18 by 15 for the
  // others. A host that wants its own size must therefore set Type before LightWidth and
  // LightHeight.
  m_lightWidth = m_type == 1 ? 15 : 18;
  m_lightHeight = m_type == 1 ? 11 : 15;
  Redraw();
}

void CTqgaugeCtrl::OnNumAveragesChanged() {
  // When the count is refused, the property reads back as 1.
  if (!m_levels.SetAverages(m_numAverages)) m_numAverages = 1;
}

void CTqgaugeCtrl::OnValue1Changed() {
  // A single value goes in through SetValue, without the time and peak duration that Set3Values
  // hands to Update.
  m_levels.SetValue(0, m_value1);
  Redraw();
}

void CTqgaugeCtrl::OnValue2Changed() {
  m_levels.SetValue(1, m_value2);
  Redraw();
}

// Marks the control modified but asks for no repaint.
void CTqgaugeCtrl::OnColourChanged() { SetModifiedFlag(); }

short CTqgaugeCtrl::GetNumLights() { return static_cast<short>(m_levels.count()); }

void CTqgaugeCtrl::SetNumLights(short count) {
  // A meter has at least one light: smaller counts are ignored.
  if (!m_levels.SetCount(count)) return;
  Redraw();
}

// --- Methods -----------------------------------------------------------------

void CTqgaugeCtrl::SetValues(short leftValue, short rightValue) { Set3Values(leftValue, rightValue, 0, 0, 0, 0); }

void CTqgaugeCtrl::SetBevels(short lightBevel, short meterBevel) {
  // Writing the members directly bypasses the property notifications, so both edge codes are
  // derived here too. One Redraw then covers both changes.
  m_lightBevel = lightBevel;
  m_meterBevel = meterBevel;
  m_lightEdge = EdgeOfBevel(lightBevel);
  m_meterEdge = EdgeOfBevel(meterBevel);
  Redraw();
}

void CTqgaugeCtrl::SetThresholds(short t0, short t1, short t2, short t3, short t4, short t5, short yellow, short red) {
  const short first[6] = {t0, t1, t2, t3, t4, t5};
  m_levels.SetFirstSix(first, yellow, red);
  Redraw();
}

bool CTqgaugeCtrl::SetLogFont(IUnknown*) { return false; }

void CTqgaugeCtrl::SetNumAndThresholds(short count, IUnknown* thresholds, short yellow, short red) {
  // The thresholds travel as a plain in-process pointer to `count` shorts.
  if (!m_levels.SetAll(count, reinterpret_cast<const short*>(thresholds), yellow, red)) return;
  Redraw();
}

void CTqgaugeCtrl::ClearPeak() {
  m_levels.ClearPeaks();
  InvalidateControl();
}

void CTqgaugeCtrl::SetMeterColor(LONG leftColor, LONG rightColor) {
  // Index 0 is the left channel and 1 the right. Lit lights and the peak mark share the colour in
  // their normal range; the other entries of m_colours stay as they were.
  m_colours.litNormal[0] = m_colours.peakNormal[0] = static_cast<COLORREF>(leftColor);
  m_colours.litNormal[1] = m_colours.peakNormal[1] = static_cast<COLORREF>(rightColor);
  InvalidateControl();
}

bool CTqgaugeCtrl::GetPeaks(short* peak1, short* peak2) {
  // A caller may pass null for a peak it does not want.
  if (peak1) *peak1 = m_levels.peaks()[0];
  if (peak2) *peak2 = m_levels.peaks()[1];
  return true;
}

void CTqgaugeCtrl::Set3Values(short l1, short r1, short l2, short r2, short l3, short r3) {
  // These are copies, taken before Update changes the levels, so that the comparison below sees
  // the old state.
  const tqgauge::Six values = m_levels.values(), peaks = m_levels.peaks();
  m_levels.Update(tqgauge::Six{l1, r1, l2, r2, l3, r3}, w32_time(nullptr), m_peakDuration);
  // The program sets the values at every processed frame: the same values
  // and peaks again draw the same lights.
  if (m_levels.values() == values && m_levels.peaks() == peaks) return;
  // Only the values area of the last layout is invalidated, and FALSE leaves its background
  // unerased.
  InvalidateControl(&m_layout.values, FALSE);
}

bool CTqgaugeCtrl::Get3Peaks(short* l1, short* r1, short* l2, short* r2, short* l3, short* r3) {
  // The order must match the one Set3Values stores, left before right in each pair: index 3, for
  // example, is r2. Null pointers are skipped.
  short* out[tqgauge::kValueCount] = {l1, r1, l2, r2, l3, r3};
  for (int i = 0; i < tqgauge::kValueCount; ++i)
    if (out[i]) *out[i] = m_levels.peaks()[static_cast<size_t>(i)];
  return true;
}

bool CTqgaugeCtrl::Get3Values(short* l1, short* r1, short* l2, short* r2, short* l3, short* r3) {
  short* out[tqgauge::kValueCount] = {l1, r1, l2, r2, l3, r3};
  for (int i = 0; i < tqgauge::kValueCount; ++i)
    if (out[i]) *out[i] = m_levels.values()[static_cast<size_t>(i)];
  return true;
}

void CTqgaugeCtrl::SetBitmap(IUnknown* bitmap) {
  // The handle travels as a plain value; the old bitmap is let go, not deleted.
  m_bitmap = reinterpret_cast<HBITMAP>(bitmap);
  // Cleared first, so a null handle or a failed GetObject leaves a size of 0 by 0 and not that of
  // the previous bitmap.
  m_bitmapWidth = m_bitmapHeight = 0;
  BITMAP info{};
  if (m_bitmap && GetObject(m_bitmap, sizeof info, &info)) {
    m_bitmapWidth = info.bmWidth;
    m_bitmapHeight = info.bmHeight;
  }
  // No real size equals -1, so the next OnDraw takes the size as changed and rebuilds the
  // background with the new bitmap.
  m_imageSize = SIZE{-1, -1};
  SetModifiedFlag();
}

void CTqgaugeCtrl::SetBitmapOffsets(short x, short y) {
  m_offsetX = x;
  m_offsetY = y;
  // Forces the same rebuild as SetBitmap, as the background was painted with the old offsets.
  m_imageSize = SIZE{-1, -1};
  SetModifiedFlag();
}

void CTqgaugeCtrl::AboutBox() {
  CDialog about(IDD_ABOUTBOX_TQGAUGE);
  about.DoModal();
}

void CTqgaugeCtrl::FireMeterClick(short left) { FireEvent(eventidTqgaugeMeterClick, EVENT_PARAM(VTS_I2), left); }

// Every press fires MeterClick, telling whether it was left of the right
// column; the press goes no further.
void CTqgaugeCtrl::OnLButtonDown(UINT, CPoint point) {
  // The hit test uses the layout left by the last painting, so it agrees with what is on the
  // screen.
  FireMeterClick(tqgauge::OnLeftChannel(m_layout, point) ? TRUE : FALSE);
}

// --- Drawing -----------------------------------------------------------------

GaugeLook CTqgaugeCtrl::Look() const {
  // Collects everything the painters need, so they never touch the control. Levels is a pointer to
  // m_levels and not a copy, so a look must not outlive the control or be kept across changes.
  GaugeLook look;
  look.lightWidth = m_lightWidth;
  look.lightHeight = m_lightHeight;
  look.border = m_meterBorder;
  look.bevelDepth = m_bevelDepth;
  look.type = m_type;
  look.showPeak = m_showPeak;
  look.showText = m_showText;
  look.spl = m_spl;
  look.meterEdge = m_meterEdge;
  look.lightEdge = m_lightEdge;
  // An OLE_COLOR may name a system colour by index, so each is resolved to a real COLORREF before
  // GDI uses it.
  look.back = TranslateColor(m_clrBackColor);
  look.fore = TranslateColor(m_clrForeColor);
  look.meterBack = TranslateColor(m_meterBackColor);
  look.shadow = TranslateColor(m_shadowColor);
  look.highlight = TranslateColor(m_highlightColor);
  look.colours = m_colours;
  look.levels = &m_levels;
  // Only the first pair of the six stored values, l1 and r1, becomes the look's two channels.
  for (int channel = 0; channel < 2; ++channel) {
    look.value[channel] = m_levels.values()[static_cast<size_t>(channel)];
    look.peak[channel] = m_levels.peaks()[static_cast<size_t>(channel)];
  }
  look.bitmap = m_bitmap;
  look.bitmapWidth = m_bitmapWidth;
  look.bitmapHeight = m_bitmapHeight;
  look.offsetX = m_offsetX;
  look.offsetY = m_offsetY;
  return look;
}

void CTqgaugeCtrl::Layout(HDC dc, const GaugeLook& look, int width, int height) {
  TEXTMETRIC metrics{};
  // Measures the font selected in the DC at this moment, so callers must select m_font first;
  // otherwise the text would be laid out for another font.
  GetTextMetrics(dc, &metrics);
  // Segments are laid out from the look and character width alone, whereas bars also depend on the
  // character height and the control's size.
  m_layout = look.type == 1 ? tqgauge::LayoutSegments(look, metrics.tmAveCharWidth)
                            : tqgauge::LayoutBarsIn(look, metrics.tmAveCharWidth, metrics.tmHeight, width, height);
}

void CTqgaugeCtrl::OnDraw(CDC* cdc, const CRect& bounds, const CRect& invalid) {
  HDC target = cdc->GetSafeHdc();
  RECT b = bounds, inv = invalid;
  // Converts logical to device units, treating each RECT as its two corner points.
  LPtoDP(target, reinterpret_cast<POINT*>(&b), 2);
  LPtoDP(target, reinterpret_cast<POINT*>(&inv), 2);
  const int width = b.right - b.left, height = b.bottom - b.top;
  if (width <= 0 || height <= 0) return;
  const RECT all{0, 0, width, height};
  // The kept image starts at 0, 0, so the invalid area is shifted by the control's corner. With
  // bounds from 10, 20 to 110, 70 and an invalid area from 30, 20 to 60, 70, the image is 100 by
  // 50 and part runs from 20, 0 to 50, 50.
  const RECT part{inv.left - b.left, inv.top - b.top, inv.right - b.left, inv.bottom - b.top};
  const bool segments = m_type == 1;

  // True on the first draw, after a resize, and after SetBitmap or SetBitmapOffsets set the stored
  // size to -1.
  const bool sizeChanged = !m_image || m_imageSize.cx != width || m_imageSize.cy != height;
  if (sizeChanged) {
    ReleaseImages();
    m_image = CreateCompatibleBitmap(target, width, height);
    m_background = CreateCompatibleBitmap(target, width, height);
    m_backgroundDC = CreateCompatibleDC(target);
    // If any of the three is missing, the others are freed too. The null m_image makes the next
    // draw try again.
    if (!m_image || !m_background || !m_backgroundDC) {
      ReleaseImages();
      return;
    }
    // The background stays selected in its own DC between draws, ready to be copied from.
    m_backgroundSelect.emplace(m_backgroundDC, m_background);
    // The background shows nothing lit and no pointer.
    GaugeLook empty = Look();
    empty.value[0] = empty.value[1] = empty.peak[0] = empty.peak[1] = -10000;
    ScopedSelect font(m_backgroundDC, m_font);
    Layout(m_backgroundDC, empty, width, height);
    if (segments)
      tqgauge::PaintSegments(m_backgroundDC, all, empty, m_layout);
    else
      tqgauge::PaintBarBackground(m_backgroundDC, all, empty, m_layout);
    // Replaces the -1 mark, so later draws of the same size reuse the background.
    m_imageSize = SIZE{width, height};
  }

  MemoryDC image(target, m_image);
  // Declared after the memory DC, so it is destroyed first and the font is deselected while that
  // DC still exists.
  ScopedSelect selectFont(image, m_font);
  if (IsModified() || sizeChanged) {
    const GaugeLook look = Look();
    // Laid out again with the current look, because the layout above came from the empty one and
    // is skipped when the size is unchanged.
    Layout(image, look, width, height);
    if (segments) {
      tqgauge::PaintSegments(image, all, look, m_layout);
    } else {
      // Restoring the background wipes the old levels from the invalid part; the two channels must
      // be painted after it, or they would be covered.
      BitBlt(image, part.left, part.top, part.right - part.left, part.bottom - part.top, m_backgroundDC, part.left,
             part.top, SRCCOPY);
      tqgauge::PaintBarChannel(image, look, m_layout, 0);
      tqgauge::PaintBarChannel(image, look, m_layout, 1);
    }
  }
  // Runs on every draw that gets this far, even when nothing was repainted, so an uncovered window
  // is refilled from the kept image. Copying the finished picture in one step avoids flicker.
  BitBlt(target, inv.left, inv.top, inv.right - inv.left, inv.bottom - inv.top, image, part.left, part.top, SRCCOPY);
}
