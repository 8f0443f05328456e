// CTqgauge: the program's window object for a level meter control. Each
// member is one dispatch call on the control; a call the control refuses
// raises COleDispatchException, which the wrapper does not catch.
//
// Create makes the control by class id; a control placed by a dialog template
// is bound with CWnd::AttachControlSite(parent, id).
#pragma once

#include <afx/CWnd.h>
#include <win32/oleauto.h>

class CTqgauge : public CWnd {
  DECLARE_DYNCREATE(CTqgauge)
public:
  static const CLSID& GetClsid();
  virtual BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Properties (puts).
  void SetShowPeak(BOOL show);
  void SetPeakDuration(LONG seconds);
  void SetShowText(BOOL show);
  void SetBackColor(OLE_COLOR color);
  void SetMeterBackColor(OLE_COLOR color);
  void SetShadowColor(OLE_COLOR color);
  void SetHighlightColor(OLE_COLOR color);
  void SetForeColor(OLE_COLOR color);

  // Methods.
  void SetValues(short leftValue, short rightValue);
  void SetBevels(short lightBevel, short meterBevel);
  // thresholds: count values, top light first; the control copies them
  // during the call (the pointer travels as an in-process value).
  void SetNumAndThresholds(short count, const short* thresholds, short yellow, short red);
  void ClearPeak();
  void SetMeterColor(OLE_COLOR leftColor, OLE_COLOR rightColor);
  // The held peaks of the first pair; the control's result.
  BOOL GetPeaks(short* leftPeak, short* rightPeak);
  // The meter's face (null: none). The control keeps the handle without
  // owning it: the bitmap must outlive its use by the control.
  void SetBitmap(HBITMAP bitmap);
  void SetBitmapOffsets(short x, short y);
};
