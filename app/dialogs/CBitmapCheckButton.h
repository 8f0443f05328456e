// An owner-drawn check button showing one of four bitmaps by its checked
// and enabled states, or a bevelled colour swatch when it has no bitmaps.
#pragma once
#include <afx/CBitmap.h>
#include <afx/CButton.h>
#include <win32/controls.h>

class CBitmapCheckButton : public CButton {
 public:
  CBitmapCheckButton() = default;
  void DrawItem(LPDRAWITEMSTRUCT item) override;

  int m_checked = 0;
  COLORREF m_swatch = 0x000000;
  CBitmap m_normal, m_checkedBitmap, m_disabled, m_checkedDisabled;

 private:
  void DrawDefaultFace(HDC dc, const RECT& item);
};
