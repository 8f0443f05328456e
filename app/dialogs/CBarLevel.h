// A level bar: a shaded bar across a trough, as wide as the level percent.
#pragma once
#include "CBarButton.h"

class CBarLevel : public CBarButton {
 public:
  CBarLevel();
  void DrawFace(HDC dc, const RECT& face) override;
  void SetLevel(int percent);
  int m_level = 0;
  int m_barBevelStyle = 2;
};
