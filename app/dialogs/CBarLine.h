// A separator line: a bevel two widths high, raised or (when on) sunken.
#pragma once
#include "CBarButton.h"

class CBarLine : public CBarButton {
 public:
  CBarLine();
  void DrawFace(HDC dc, const RECT& face) override;
  void SetWidth(int width);
};
