/*
 * Forwards the program's calls to the meter control hosted in this window, each as a property put
 * or a method call by dispatch id. The window must first hold a control, through Create or by
 * attaching to one. Nothing is kept here, so the control holds all state. Each method's parameter
 * string has to match its arguments in count, order and type, since the compiler cannot check the
 * variable list.
 */
#include "CTqgauge.h"

#include <afx/DispatchMap.h>
#include <tqgauge_ids.h>

IMPLEMENT_DYNCREATE(CTqgauge, CWnd)

const CLSID& CTqgauge::GetClsid() { return CLSID_Tqgauge; }

BOOL CTqgauge::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(GetClsid(), windowName, style, rect, parent, id);
}

void CTqgauge::SetShowPeak(BOOL show) { SetProperty(dispidTqgaugeShowPeak, VT_BOOL, show); }
void CTqgauge::SetPeakDuration(LONG seconds) { SetProperty(dispidTqgaugePeakDuration, VT_I4, seconds); }
void CTqgauge::SetShowText(BOOL show) { SetProperty(dispidTqgaugeShowText, VT_BOOL, show); }
void CTqgauge::SetBackColor(OLE_COLOR color) { SetProperty(DISPID_BACKCOLOR, VT_I4, color); }
void CTqgauge::SetMeterBackColor(OLE_COLOR color) { SetProperty(dispidTqgaugeMeterBackColor, VT_I4, color); }
void CTqgauge::SetShadowColor(OLE_COLOR color) { SetProperty(dispidTqgaugeShadowColor, VT_I4, color); }
void CTqgauge::SetHighlightColor(OLE_COLOR color) { SetProperty(dispidTqgaugeHighlightColor, VT_I4, color); }
void CTqgauge::SetForeColor(OLE_COLOR color) { SetProperty(DISPID_FORECOLOR, VT_I4, color); }

void CTqgauge::SetValues(short leftValue, short rightValue) {
  static const BYTE params[] = VTS_I2 VTS_I2;
  InvokeHelper(dispidTqgaugeSetValues, DISPATCH_METHOD, VT_EMPTY, nullptr, params, leftValue, rightValue);
}

void CTqgauge::SetBevels(short lightBevel, short meterBevel) {
  static const BYTE params[] = VTS_I2 VTS_I2;
  InvokeHelper(dispidTqgaugeSetBevels, DISPATCH_METHOD, VT_EMPTY, nullptr, params, lightBevel, meterBevel);
}

void CTqgauge::SetNumAndThresholds(short count, const short* thresholds, short yellow, short red) {
  static const BYTE params[] = VTS_I2 VTS_UNKNOWN VTS_I2 VTS_I2;
  // The array's address travels in an interface pointer argument but is no COM object, so AddRef
  // or Release must not be called on it. Nothing checks that the array really holds count values.
  auto* carried = reinterpret_cast<IUnknown*>(const_cast<short*>(thresholds));
  InvokeHelper(dispidTqgaugeSetNumAndThresholds, DISPATCH_METHOD, VT_EMPTY, nullptr, params, count, carried, yellow,
               red);
}

void CTqgauge::ClearPeak() { InvokeHelper(dispidTqgaugeClearPeak, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }

void CTqgauge::SetMeterColor(OLE_COLOR leftColor, OLE_COLOR rightColor) {
  static const BYTE params[] = VTS_I4 VTS_I4;
  InvokeHelper(dispidTqgaugeSetMeterColor, DISPATCH_METHOD, VT_EMPTY, nullptr, params, leftColor, rightColor);
}

BOOL CTqgauge::GetPeaks(short* leftPeak, short* rightPeak) {
  static const BYTE params[] = VTS_PI2 VTS_PI2;
  BOOL result = FALSE;
  // VTS_PI2 passes the addresses themselves, so the control writes straight into the caller's two
  // shorts; both pointers must be valid.
  InvokeHelper(dispidTqgaugeGetPeaks, DISPATCH_METHOD, VT_BOOL, &result, params, leftPeak, rightPeak);
  return result;
}

void CTqgauge::SetBitmap(HBITMAP bitmap) {
  static const BYTE params[] = VTS_UNKNOWN;
  // The handle's value is carried as a pointer, again without a COM object behind it; a null
  // bitmap arrives as a null pointer.
  InvokeHelper(dispidTqgaugeSetBitmap, DISPATCH_METHOD, VT_EMPTY, nullptr, params,
               reinterpret_cast<IUnknown*>(bitmap));
}

void CTqgauge::SetBitmapOffsets(short x, short y) {
  static const BYTE params[] = VTS_I2 VTS_I2;
  InvokeHelper(dispidTqgaugeSetBitmapOffsets, DISPATCH_METHOD, VT_EMPTY, nullptr, params, x, y);
}
