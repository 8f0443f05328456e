// An arrow button (style: 0 up, 1 down, 2 left, 3 right) that repeats its
// command every 250 ms while the left mouse button holds it.
#pragma once
#include "CBarButton.h"

class CBarArrowButton : public CBarButton {
 public:
  enum Direction { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
  static constexpr UINT kRepeatTimer = 2;
  static constexpr UINT kRepeatMs = 250;
  CBarArrowButton();
  void DrawFace(HDC dc, const RECT& face) override;

  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnTimer(UINT id);
  UINT_PTR m_repeatTimer = 0;

 protected:
  DECLARE_MESSAGE_MAP()
};
