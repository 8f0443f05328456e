// CTqgaugeCtrl: the two-channel level meter control. It keeps six levels
// (three left/right pairs) with held peaks and optional averaging, and draws
// the first pair as columns of lights (Type 1) or as bars (Type 2) through a
// cached image; the bar style keeps its static parts in a second image.
#pragma once

#include "gauge_layout.h"
#include "gauge_levels.h"

#include <afx/COleControl.h>
#include <afx/COleObjectFactory.h>
#include <win32/gdi_select.h>

#include <optional>

class CTqgaugeCtrl : public COleControl {
  DECLARE_DYNCREATE(CTqgaugeCtrl)
  DECLARE_OLECREATE_EX(CTqgaugeCtrl)

public:
  CTqgaugeCtrl();
  ~CTqgaugeCtrl() override;

  void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;
  void DoPropExchange(CPropExchange* px) override;
  UINT GetPropertyPageIds(const CLSID** pages) override;

private:
  // Property handlers.
  void OnRedraw();
  void OnMeterBevelChanged();
  void OnLightBevelChanged();
  void OnTypeChanged();
  void OnNumAveragesChanged();
  void OnValue1Changed();
  void OnValue2Changed();
  void OnColourChanged();
  short GetNumLights();
  void SetNumLights(short count);

  // Methods.
  void SetValues(short leftValue, short rightValue);
  void SetBevels(short lightBevel, short meterBevel);
  void SetThresholds(short t0, short t1, short t2, short t3, short t4, short t5, short yellow, short red);
  bool SetLogFont(IUnknown* logFont);
  void SetNumAndThresholds(short count, IUnknown* thresholds, short yellow, short red);
  void ClearPeak();
  void SetMeterColor(LONG leftColor, LONG rightColor);
  bool GetPeaks(short* peak1, short* peak2);
  void Set3Values(short l1, short r1, short l2, short r2, short l3, short r3);
  bool Get3Peaks(short* l1, short* r1, short* l2, short* r2, short* l3, short* r3);
  bool Get3Values(short* l1, short* r1, short* l2, short* r2, short* l3, short* r3);
  void SetBitmap(IUnknown* bitmap);
  void SetBitmapOffsets(short x, short y);
  void AboutBox();

  void FireMeterClick(short left);
  void OnLButtonDown(UINT flags, CPoint point);

  void Redraw();
  tqgauge::GaugeLook Look() const;
  // Lays the meter out for the font selected into dc.
  void Layout(HDC dc, const tqgauge::GaugeLook& look, int width, int height);
  void ReleaseImages();

  // Custom properties; the container keeps none, every instance starts so.
  short m_lightWidth = 18;
  short m_lightHeight = 12;
  short m_meterBorder = 1;
  short m_meterBevel = 1;
  short m_lightBevel = 2;
  bool m_showPeak = true;
  short m_spl = 0;
  LONG m_peakDuration = 3;
  short m_numAverages = 1;
  bool m_showText = true;
  short m_type = 2;
  short m_bevelDepth = 3;
  short m_value1 = 0;
  short m_value2 = 0;
  OLE_COLOR m_meterBackColor = 0x000000;
  OLE_COLOR m_shadowColor = 0x808080;
  OLE_COLOR m_highlightColor = 0xFFFFFF;

  tqgauge::GaugeLevels m_levels;
  tqgauge::GaugeColours m_colours;
  UINT m_meterEdge = 0;
  UINT m_lightEdge = EDGE_SUNKEN;
  HFONT m_font = nullptr;
  tqgauge::GaugeLayout m_layout;

  HBITMAP m_image = nullptr;       // the cached meter image
  HBITMAP m_background = nullptr;  // the bar style's static parts
  HDC m_backgroundDC = nullptr;
  std::optional<ScopedSelect> m_backgroundSelect;  // m_background in m_backgroundDC while both live
  SIZE m_imageSize{-1, -1};        // what both were built for
  HBITMAP m_bitmap = nullptr;      // the face bitmap, not owned
  int m_bitmapWidth = 0, m_bitmapHeight = 0;
  short m_offsetX = 0, m_offsetY = 0;

  DECLARE_MESSAGE_MAP()
  DECLARE_DISPATCH_MAP()
  DECLARE_EVENT_MAP()
};
