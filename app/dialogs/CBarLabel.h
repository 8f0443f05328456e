// A label of one or more lines of bold text; a line with tabs is drawn in
// segments, each in its own colour.
#pragma once
#include "CBarButton.h"

class CBarLabel : public CBarButton {
 public:
  enum Alignment { kBlockCentred = 0, kBlockRight = 1, kLinesCentred = 2, kLeft = 3 };
  CBarLabel();
  void DrawFace(HDC dc, const RECT& face) override;
  void SetBevel(BOOL on);
};
