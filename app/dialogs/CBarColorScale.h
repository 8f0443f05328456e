// The spectrograph's colour scale: one strip per colour, the highest level
// on the left (in white), or flat strips while no spectrograph is shown.
#pragma once
#include "CBarButton.h"

class ColorBox;

// What the scale reads from the application and the view.
class ColorScaleSource {
 public:
  virtual ~ColorScaleSource() = default;
  virtual ColorBox* SpectrographColors() = 0;  // the view's colour set, null when none
  virtual int SpectrographColorCount() = 0;
  virtual bool ShowsSpectrograph() = 0;
  virtual COLORREF DisabledTextColor() = 0;  // the colour scheme's disabled button text
};

class CBarColorScale : public CBarButton {
 public:
  CBarColorScale() = default;
  void SetSource(ColorScaleSource* source) { m_source = source; }
  void DrawFace(HDC dc, const RECT& face) override;

 private:
  ColorScaleSource* m_source = nullptr;
};
