// The colour set of the level displays: n colours as RGB values and, on
// palette displays, as a logical palette painted with palette indices.
#pragma once
#include <win32/gdi.h>

#include <memory>

#include "ColorTable.h"
#include "PalVEL.h"

class ColorBox {
 public:
  ColorBox() = default;
  ~ColorBox();
  ColorBox(const ColorBox&) = delete;
  ColorBox& operator=(const ColorBox&) = delete;

  // The ramp's end colours used by the next SetNumColors.
  void SetRampColors(const RampColors& ramp) { m_ramp = ramp; }
  // Rebuilds table and palette; 0 (box left empty) on failure.
  int SetNumColors(int n, int grey, HDC dc);
  // RGB colour, or a palette index when the box paints through its palette.
  COLORREF GetColor(int i) const;
  int SetPalette(HDC dc, int n, int grey);
  HPALETTE Select(HDC dc, BOOL background);
  int Deselect(HDC dc, HPALETTE previous, BOOL background, BOOL realize);
  void Release();

  const ColorTable& Table() const { return m_table; }
  bool HasPalette() const { return m_palette != nullptr; }
  bool UsingPalette() const { return m_usingPalette != 0; }
  int GetNumColors() const { return m_colorCount; }
  int GetGrey() const { return m_grey; }
  int GetSelectCount() const { return m_selectCount; }

 private:
  ColorTable m_table;
  std::unique_ptr<PalVEL> m_palette;
  RampColors m_ramp;
  int m_selectCount = 0;
  int m_colorCount = 0;
  int m_grey = 0;
  int m_usingPalette = 0;
};
