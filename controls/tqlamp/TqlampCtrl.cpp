/*
 * Connects the indicator's automation interface to its drawing. Property changes and method calls
 * store plain values in members and mark the control modified; OnDraw reads that mark, gathers the
 * members into a LampLook and has DrawLampFigure render them into the cached bitmap. Each paint
 * then copies just the invalid part of that bitmap to the target. A new property that affects the
 * figure therefore needs a member, a handler that sets the mark and a line in OnDraw.
 */
#include "TqlampCtrl.h"

#include "tqlamp_resource.h"

#include <afx/AfxOleRegistration.h>
#include <afx/CDC.h>
#include <afx/ModuleState.h>
#include <stock_colors.h>
#include <tqlamp_ids.h>
#include <win32/gdi_select.h>

namespace {
// Used both by the constructor and as the default in DoPropExchange; the two have to agree.
constexpr OLE_COLOR kStartForeColor = RGB(0, 128, 0);
}  // namespace

IMPLEMENT_DYNCREATE(CTqlampCtrl, COleControl)
IMPLEMENT_OLECREATE_EX(CTqlampCtrl, TQLAMP_PROGID, 0xE07039E3, 0x30A6, 0x11D0, 0xB2, 0xDA, 0x44, 0x45, 0x53, 0x54,
                       0x00, 0x00)

BEGIN_DISPATCH_MAP(CTqlampCtrl, COleControl)
  DISP_PROPERTY_NOTIFY(CTqlampCtrl, "Direction", m_direction, OnLookChanged, VT_I4)
  DISP_PROPERTY_NOTIFY(CTqlampCtrl, "Type", m_type, OnLookChanged, VT_I4)
  DISP_PROPERTY_NOTIFY(CTqlampCtrl, "Check", m_check, OnCheckChanged, VT_BOOL)
  DISP_PROPERTY_NOTIFY(CTqlampCtrl, "bevel", m_bevel, OnLookChanged, VT_I2)
  DISP_FUNCTION(CTqlampCtrl, "SetQuadrants", SetQuadrants, VT_EMPTY, VTS_I2 VTS_I2 VTS_I2 VTS_I2)
  DISP_FUNCTION(CTqlampCtrl, "SetActive", SetActive, VT_EMPTY, VTS_I2)
  DISP_STOCKPROP_FORECOLOR()
  DISP_STOCKPROP_BACKCOLOR()
  DISP_STOCKPROP_ENABLED()
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CTqlampCtrl, COleControl)
  EVENT_STOCK_CLICK()
END_EVENT_MAP()

BOOL CTqlampCtrl::CTqlampCtrlFactory::UpdateRegistry(BOOL bRegister) {
  if (!bRegister) return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
  // No threading-model record: the class is registered single-threaded.
  return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, m_lpszProgID, IDS_TQLAMP, IDB_TQLAMP,
                                    afxRegDefault,
                                    OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT |
                                        OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE,
                                    LIBID_TQLAMPLib, 1, 0);
}

CTqlampCtrl::CTqlampCtrl() {
  InitializeIIDs(&DIID__DTqlamp, &DIID__DTqlampEvents);
  m_clrForeColor = kStartForeColor;
}

CTqlampCtrl::~CTqlampCtrl() {
  if (m_image) DeleteObject(m_image);
}

void CTqlampCtrl::DoPropExchange(CPropExchange* px) {
  DWORD version = 0x00010000;
  px->ExchangeVersion(version, 0x00010000);
  COleControl::DoPropExchange(px);
  // Runs after the base class has exchanged the stock properties, and names only the fore colour;
  // the back colour arguments are left empty.
  tqcontrols::UseOwnStockColorDefaults(px, nullptr, 0, &m_clrForeColor, kStartForeColor);
}

UINT CTqlampCtrl::GetPropertyPageIds(const CLSID** pages) {
  // Static, because the caller reads the array through the pointer after this method has returned.
  // The returned count must match its length.
  static const CLSID kPages[] = {CLSID_TqlampPropPage};
  *pages = kPages;
  return 1;
}

void CTqlampCtrl::OnLookChanged() { SetModifiedFlag(); }

// Both calls are needed: without the modified mark the repaint would copy the old image, and
// without the invalidation the new state would wait for some other repaint.
void CTqlampCtrl::OnCheckChanged() {
  SetModifiedFlag();
  InvalidateControl();
}

// The order is top left, top right, bottom left, bottom right. Zero shows a grey lamp and any
// other value, negative ones included, shows the fore colour.
void CTqlampCtrl::SetQuadrants(short q1, short q2, short q3, short q4) {
  m_quadrants[0] = q1;
  m_quadrants[1] = q2;
  m_quadrants[2] = q3;
  m_quadrants[3] = q4;
  SetModifiedFlag();
  InvalidateControl();
}

// The index counts from 0 to 3 in the order of SetQuadrants. A value outside that range is stored
// too and leaves all four lamps small.
void CTqlampCtrl::SetActive(short q) {
  m_active = q;
  SetModifiedFlag();
  InvalidateControl();
}

void CTqlampCtrl::OnDraw(CDC* cdc, const CRect& bounds, const CRect& invalid) {
  HDC target = cdc->GetSafeHdc();
  RECT b = bounds, inv = invalid;
  // A RECT is laid out as two POINTs, so one call converts both corners. From here on all sizes
  // and positions are in device pixels.
  LPtoDP(target, reinterpret_cast<POINT*>(&b), 2);
  LPtoDP(target, reinterpret_cast<POINT*>(&inv), 2);
  const int width = b.right - b.left, height = b.bottom - b.top;
  const RECT rect{0, 0, width, height};

  bool sizeChanged = false;
  // The stored rectangle starts at 0,0, so moving the control keeps the image and only a new width
  // or height discards it.
  if (m_image && !EqualRect(&m_imageRect, &rect)) {
    DeleteObject(m_image);
    m_image = nullptr;
  }
  if (!m_image) {
    m_image = CreateCompatibleBitmap(target, width, height);
    m_imageRect = rect;
    sizeChanged = true;
  }
  // After a failed creation nothing is drawn, and m_image stays null, so the next paint tries
  // again.
  if (!m_image) return;

  MemoryDC image(target, m_image);
  // A new bitmap has no defined picture yet, so it must be rendered even when no property changed.
  // OnDraw does not clear the modified mark itself.
  if (IsModified() || sizeChanged) {
    // What the target shows under the control stays where a figure leaves it.
    BitBlt(image, 0, 0, width, height, target, 0, 0, SRCCOPY);
    tqlamp::LampLook look;
    look.type = m_type;
    look.direction = m_direction;
    look.check = m_check;
    look.bevel = m_bevel;
    for (int i = 0; i < 4; ++i) look.quadrants[i] = m_quadrants[i];
    look.active = m_active;
    // The stock colour may be a system colour index, which GDI calls cannot use before it is
    // translated.
    look.fore = TranslateColor(GetForeColor());
    tqlamp::DrawLampFigure(image, rect, look, GetDeviceCaps(target, BITSPIXEL) < 16);
  }
  // The rectangles were converted to device pixels above, so the target must use pixel units with
  // its origin at 0,0 before the copy.
  SetMapMode(target, MM_TEXT);
  SetWindowOrgEx(target, 0, 0, nullptr);
  SetViewportOrgEx(target, 0, 0, nullptr);
  // Source positions are relative to the control: with b.left 10 and inv.left 14 the copy starts
  // at column 4 of the image.
  BitBlt(target, inv.left, inv.top, inv.right - inv.left, inv.bottom - inv.top, image, inv.left - b.left,
         inv.top - b.top, SRCCOPY);
}
