// A bevelled, shaded push button with a centred caption.
#pragma once
#include "CBarButton.h"

class CBarPushButton : public CBarButton {
 public:
  CBarPushButton();
  void DrawFace(HDC dc, const RECT& face) override;
  void SetBevelWidth(int width);
  bool ShowsCheck() const override { return true; }
  int m_noPressFeedback = 0;  // stays raised while the mouse holds it
};
