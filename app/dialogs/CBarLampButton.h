// A button with a lamp (lit when on) beside or above its caption.
#pragma once
#include "CBarButton.h"

class CBarLampButton : public CBarButton {
 public:
  enum Side { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };
  CBarLampButton();
  void DrawFace(HDC dc, const RECT& face) override;
  void SetStyle(int side) override;
  bool ShowsCheck() const override { return true; }
  // The lamp's rectangle within the inner face (inside the 2-pixel bevel).
  RECT LampRect(const RECT& inner) const;
};
