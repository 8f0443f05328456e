// CTqlampCtrl: the LED indicator control. It draws one of four fixed figures
// (a filled lamp, an arrow, a panel of four quadrant lamps, a push button)
// chosen by Type, into a cached image that is rendered anew only while the
// control is marked modified or when its size changed.
#pragma once

#include "lamp_figures.h"

#include <afx/COleControl.h>
#include <afx/COleObjectFactory.h>

class CTqlampCtrl : public COleControl {
  DECLARE_DYNCREATE(CTqlampCtrl)
  DECLARE_OLECREATE_EX(CTqlampCtrl)

public:
  CTqlampCtrl();
  ~CTqlampCtrl() override;

  void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;
  void DoPropExchange(CPropExchange* px) override;
  UINT GetPropertyPageIds(const CLSID** pages) override;

private:
  // Property handlers: Direction, Type and bevel show at the next repaint,
  // Check at once.
  void OnLookChanged();
  void OnCheckChanged();
  void SetQuadrants(short q1, short q2, short q3, short q4);
  void SetActive(short q);

  LONG m_direction = 0;
  LONG m_type = 0;
  bool m_check = false;
  short m_bevel = 1;
  LONG m_quadrants[4] = {0, 0, 0, 0};
  short m_active = 0;

  HBITMAP m_image = nullptr;  // the cached image and the rectangle it was made for
  RECT m_imageRect{};

  DECLARE_DISPATCH_MAP()
  DECLARE_EVENT_MAP()
};
